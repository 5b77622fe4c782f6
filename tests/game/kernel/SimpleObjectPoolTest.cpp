/*
 * Pins down the order in which SimpleObjectPool hands out, takes back and disposes of objects, and
 * what its callbacks can observe. The fixture makes items named in sequence and journals each
 * callback, so a test can compare the exact series of events. The pool deals in raw pointers while
 * the fixture owns the items, which lets released or disposed ones still be inspected.
 */
#include "game/kernel/SimpleObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

struct Item {
    std::string name;
};

using Lines = std::vector<std::string>;

// Makes items named a, b, c... and notes every callback, with whether the pool counted the
// item as obtained at that moment.
class SimpleObjectPoolTest : public ::testing::Test {
protected:
    // note builds one callback per label. The callbacks look up pool_ when they run, so Watch may
    // be called after the pool is made; without it no line gets the (out) mark.
    SimpleObjectPool<Item*> MakePool(bool withDispose = true) {
        auto note = [this](const char* what) {
            return [this, what](Item* item) {
                journal.push_back(std::string(what) + " " + item->name +
                                  (pool_ != nullptr && pool_->IsObtained(item) ? " (out)" : ""));
            };
        };
        return SimpleObjectPool<Item*>(
            [this] {
                // The name comes from the number of items made so far: 0 gives a, 2 gives c. A
                // name thus tells a new item from a reused one.
                made.push_back(std::make_unique<Item>(Item{std::string(1, 'a' + made.size())}));
                journal.push_back("make " + made.back()->name);
                return made.back().get();
            },
            note("get"), note("release"),
            withDispose ? SimpleObjectPool<Item*>::ObjectCallback(note("dispose")) : nullptr);
    }

    // Lets the callbacks look at the pool they belong to.
    void Watch(SimpleObjectPool<Item*>& pool) { pool_ = &pool; }

    // Held through unique_ptr so that the addresses given to the pool stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Item>> made;
    Lines journal;

private:
    SimpleObjectPool<Item*>* pool_ = nullptr;
};

TEST_F(SimpleObjectPoolTest, ReusesTheLastReleasedObjectFirst) {
    auto pool = MakePool();
    Item* a = pool.Spawn();
    Item* b = pool.Spawn();
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Spawn(), b);
    EXPECT_EQ(pool.Spawn(), a);
    // Both free objects are out again, so this call has to make a third.
    EXPECT_EQ(pool.Spawn()->name, "c");
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(pool.ObtainedCount(), 3u);
}

// A reused object counts as obtained before onGet runs, a new one only after it; a released
// one still counts while onRelease runs.
TEST_F(SimpleObjectPoolTest, CallbacksSeeTheObtainedSetInSpawnAndReleaseOrder) {
    auto pool = MakePool();
    Watch(pool);
    Item* a = pool.Spawn();
    pool.Release(a);
    pool.Spawn();
    // Null is dropped without a callback or a free list entry, as the journal and the empty free
    // list show.
    pool.Release(nullptr);
    EXPECT_EQ(journal, (Lines{"make a", "get a", "release a (out)", "get a (out)"}));
    EXPECT_TRUE(pool.IsObtained(a));
    EXPECT_TRUE(pool.FreeObjectList().empty());
}

TEST_F(SimpleObjectPoolTest, AForeignObjectOrADoubleReleaseJoinsTheFreeListEachTime) {
    auto pool = MakePool();
    Item foreign{"foreign"};
    Item* a = pool.Spawn();
    pool.Release(&foreign);
    pool.Release(a);
    pool.Release(a);
    // Nothing is deduplicated, so a now sits in the list twice and is handed out twice below, to
    // two callers at once.
    EXPECT_EQ(pool.FreeObjectList(), (std::vector<Item*>{&foreign, a, a}));
    EXPECT_EQ(pool.ObtainedCount(), 0u);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_EQ(pool.Spawn(), &foreign);
    // Three spawns but a count of two, because the obtained objects form a set and a is in it
    // once.
    EXPECT_EQ(pool.ObtainedCount(), 2u);
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(SimpleObjectPoolTest, ReleasingAllGoesInHandOutOrderSoTheLastOneOutComesBackFirst) {
    auto pool = MakePool();
    Item* a = pool.Spawn();
    Item* b = pool.Spawn();
    Item* c = pool.Spawn();
    pool.Release(b);
    Item* again = pool.Spawn();  // b, handed out after c now
    journal.clear();
    pool.ReleaseAllObtainedObjects();
    // Spawning b again moved it behind c, so the hand-out order is a, c, b. The free list takes
    // the same order and is used from its end, which brings b back first.
    EXPECT_EQ(journal, (Lines{"release a", "release c", "release b"}));
    EXPECT_EQ(pool.ObtainedCount(), 0u);
    EXPECT_EQ(pool.FreeObjectList(), (std::vector<Item*>{a, c, again}));
    EXPECT_EQ(pool.Spawn(), b);
    EXPECT_EQ(pool.Spawn(), c);
}

TEST_F(SimpleObjectPoolTest, DisposeHandsOverFreeThenObtainedObjectsAndEmptiesThePool) {
    auto pool = MakePool();
    Item* a = pool.Spawn();
    pool.Spawn();
    Item* c = pool.Spawn();
    pool.Release(c);
    pool.Release(a);
    journal.clear();
    pool.Dispose();
    // The free list goes first, in the order of release (c, a), followed by b, which is still out.
    EXPECT_EQ(journal, (Lines{"dispose c", "dispose a", "dispose b"}));
    EXPECT_TRUE(pool.FreeObjectList().empty());
    EXPECT_EQ(pool.ObtainedCount(), 0u);
    // Three items were made before, so the name d proves a new one and not a disposed one.
    EXPECT_EQ(pool.Spawn()->name, "d");  // still usable
}

TEST_F(SimpleObjectPoolTest, DisposeWithoutACallbackOnlyEmptiesThePool) {
    auto pool = MakePool(false);
    pool.Release(pool.Spawn());
    pool.Spawn();
    journal.clear();
    pool.Dispose();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(pool.FreeObjectList().empty());
    EXPECT_EQ(pool.ObtainedCount(), 0u);
    EXPECT_EQ(made.size(), 1u);  // the objects themselves are untouched
}

TEST_F(SimpleObjectPoolTest, OnlyOnInstantiateIsRequiredAndItMustNotMakeNull) {
    EXPECT_THROW(SimpleObjectPool<Item*>(nullptr), std::invalid_argument);

    Item item{"only"};
    SimpleObjectPool<Item*> bare([&item] { return &item; });
    Item* spawned = bare.Spawn();
    // With no optional callbacks given, each of these calls must cope with their absence.
    bare.Release(spawned);
    bare.ReleaseAllObtainedObjects();
    bare.Dispose();
    EXPECT_EQ(spawned, &item);

    SimpleObjectPool<Item*> broken([]() -> Item* { return nullptr; });
    EXPECT_THROW(broken.Spawn(), std::logic_error);
    // The null is rejected before it is counted as obtained.
    EXPECT_EQ(broken.ObtainedCount(), 0u);
}

}  // namespace
}  // namespace game
