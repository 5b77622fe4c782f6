/*
 * Checks the late and fixed update sets that Framework keeps for its entities: who may join or
 * leave, the exact error texts, and the order in which a pass calls the members. Static Framework
 * functions change the sets, the fixture's hub reports their sizes, and World runs the passes, so
 * the wiring from engine to hub is covered too. PassRecorder writes its calls to a journal that is
 * compared line by line. A last test checks the quitting flag.
 */
#include "game/kernel/Framework.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/entity/GameEntityLogic.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

class FrameworkHubTest : public testing::SpineFixture {
protected:
    GameEntityLogic* MakeEntity(const std::string& name) {
        auto* object = engine::GameObject::Create(name);
        return object->AddComponent<GameEntityLogic>();
    }
};

// An empty result means the call was accepted. Exceptions other than runtime_error pass through
// and fail the test.
std::string ErrorOf(void (*call)(IFrameworkUpdateEntity*), GameEntityLogic* entity) {
    try {
        call(entity);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(FrameworkHubTest, SetMembershipRulesAndTheirMessages) {
    // first prepares the entity and may be null; second is the call whose error is compared. The
    // remove cases have no first, so their entity is in neither set.
    struct Case {
        void (*first)(IFrameworkUpdateEntity*);
        void (*second)(IFrameworkUpdateEntity*);
        std::string error;
    };
    const Case cases[] = {
        {&Framework::AddLateUpdateEntity, &Framework::AddLateUpdateEntity,
         "重复添加entityPlayerCar 到late update列表"},
        {&Framework::AddFixedUpdateEntity, &Framework::AddFixedUpdateEntity,
         "重复添加entityPlayerCar 到fixed update列表"},
        {nullptr, &Framework::RemoveLateUpdateEntity, "移除不在late update列表中的entityPlayerCar"},
        {nullptr, &Framework::RemoveFixedUpdateEntity,
         "移除不在fixed update列表中的entityPlayerCar"},
    };
    for (const Case& c : cases) {
        // A new entity for each case keeps membership from carrying over, while the shared name
        // lets the expected texts stay fixed.
        GameEntityLogic* car = MakeEntity("PlayerCar");
        if (c.first != nullptr) {
            c.first(car);
        }
        EXPECT_EQ(ErrorOf(c.second, car), c.error);
    }
    // The refused second adds left one entity in each set.
    EXPECT_EQ(hub->LateUpdateEntityCount(), 1u);
    // Each set had one accepted add, and the refused removes changed nothing.
    EXPECT_EQ(hub->FixedUpdateEntityCount(), 1u);
    // Null is ignored everywhere.
    EXPECT_EQ(ErrorOf(&Framework::AddLateUpdateEntity, nullptr), "");
    // Without the null check, a remove would report an entity that is not in the set.
    EXPECT_EQ(ErrorOf(&Framework::RemoveFixedUpdateEntity, nullptr), "");
}

// Records the passes that reach it, under its name.
class PassRecorder final : public IFrameworkUpdateEntity {
public:
    // The journal is held by reference and must outlive the recorder.
    PassRecorder(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void OnLateUpdate(float, float) override {
        journal_.push_back(name_ + ".late");
        // The call is noted before the hook runs, so an entity that changes the set in mid-walk
        // still appears in the journal.
        if (onPass) {
            onPass();
        }
    }
    void OnFixedUpdate(float, float) override {
        journal_.push_back(name_ + ".fixed");
        if (onPass) {
            onPass();
        }
    }
    const std::string& FrameworkUpdateEntityName() const override { return name_; }

    // Optional hook by which a test alters membership while a pass is walking the set.
    std::function<void()> onPass;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

TEST_F(FrameworkHubTest, PassesWalkEntitiesInTheOrderTheyJoined) {
    struct Pass {
        const char* name;
        void (*add)(IFrameworkUpdateEntity*);
        void (*remove)(IFrameworkUpdateEntity*);
        void (*run)();
    };
    const Pass passes[] = {
        {"late", &Framework::AddLateUpdateEntity, &Framework::RemoveLateUpdateEntity,
         [] { engine::World::Instance().RunLateUpdate(); }},
        {"fixed", &Framework::AddFixedUpdateEntity, &Framework::RemoveFixedUpdateEntity,
         [] { engine::World::Instance().RunFixedUpdate(); }},
    };
    engine::World::Instance().RunUpdate();  // starts the hub
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.name);
        const std::string suffix = std::string(".") + pass.name;
        // Declared before the entities, so it is destroyed after them.
        std::vector<std::string> journal;
        // Made in one order, joined in another, so neither allocation nor creation order can
        // pass for the join order.
        std::vector<std::unique_ptr<PassRecorder>> entities;
        for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
            entities.push_back(std::make_unique<PassRecorder>(name, journal));
        }
        // Indices into A to F: 4, 1, 5, 0, 3, 2 joins them as E, B, F, A, D, C, which is the order
        // expected below.
        for (int index : {4, 1, 5, 0, 3, 2}) {
            pass.add(entities[index].get());
        }
        pass.run();
        EXPECT_EQ(journal, (std::vector<std::string>{"E" + suffix, "B" + suffix, "F" + suffix,
                                                     "A" + suffix, "D" + suffix, "C" + suffix}));

        // Leaving and joining again puts an entity last; one removed by an earlier entity's
        // pass is not called in that walk.
        pass.remove(entities[1].get());
        // B moves to the end, making the order E, F, A, D, C, B. E then removes A during the walk,
        // which leaves E, F, D, C, B in the journal.
        pass.add(entities[1].get());
        entities[4]->onPass = [&] { pass.remove(entities[0].get()); };
        journal.clear();
        pass.run();
        EXPECT_EQ(journal, (std::vector<std::string>{"E" + suffix, "F" + suffix, "D" + suffix,
                                                     "C" + suffix, "B" + suffix}));
        entities[4]->onPass = nullptr;
        // Index 0 is left out because E's hook already removed A, and removing an absent entity
        // throws.
        for (int index : {1, 2, 3, 4, 5}) {
            pass.remove(entities[index].get());
        }
    }
    EXPECT_EQ(hub->LateUpdateEntityCount(), 0u);
    EXPECT_EQ(hub->FixedUpdateEntityCount(), 0u);
}

TEST_F(FrameworkHubTest, QuittingSetsTheFlagForGood) {
    EXPECT_TRUE(Framework::FrameworkActiviting());
    EXPECT_FALSE(Framework::IsApplicationQuitting());
    // The quit is announced to the main loop, not to Framework, so this also shows that the hub
    // listens for it.
    engine::MainLoop::Instance().NotifyQuit();
    EXPECT_TRUE(Framework::IsApplicationQuitting());
}

}  // namespace
}  // namespace game
