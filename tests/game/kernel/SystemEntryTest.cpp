/*
 * Checks how systems register, are looked up, update and go away, by letting small test systems
 * write their enable, update and disable calls into one shared journal. The tests create systems
 * through SystemBase::New, run a frame where an update pass matters, and compare the journal with
 * the expected order. The journal is global to the process, so the fixture empties it before a
 * test begins. Tags in the entries tell apart two instances of the same type.
 */
#include "game/kernel/SystemEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/kernel/SystemBase.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

std::vector<std::string> journal;

// N makes separate types out of one template, so TestSystem<1> and TestSystem<2> can be registered
// side by side while a second TestSystem<1> collides with the first.
template <int N>
class TestSystem : public SpecificSystemBase<TestSystem<N>> {
public:
    // An empty tag becomes "s" plus N, so a default TestSystem<2> writes "s2.update".
    explicit TestSystem(std::string tag = "") : tag_(tag.empty() ? "s" + std::to_string(N) : tag) {}
    void OnUpdate(float, float) override {
        journal.push_back(tag_ + ".update");
        // Runs after the journal entry, so whatever the callback sets off is logged behind this
        // system's own update.
        if (onUpdate)
            onUpdate();
    }
    void OnEnable() override {
        SystemBase::OnEnable();
        journal.push_back(tag_ + ".enable");
    }
    void OnDisable() override {
        SystemBase::OnDisable();
        journal.push_back(tag_ + ".disable");
    }
    std::function<void()> onUpdate;

private:
    std::string tag_;
};

// A system derived from a concrete one, without an identifier of its own.
class DerivedSystem : public TestSystem<1> {
public:
    DerivedSystem() : TestSystem<1>("derived") {}
};

class SystemEntryTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        journal.clear();
    }
};

TEST_F(SystemEntryTest, SystemsRegisterOnCreationAndUpdateInRegistrationOrder) {
    SystemBase::New<TestSystem<2>>();
    SystemBase::New<TestSystem<1>>();
    RunFrame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"s2.enable", "s1.enable", "s2.update", "s1.update"}));
    EXPECT_NE(TestSystem<1>::Get(), nullptr);
    EXPECT_EQ(TestSystem<3>::Get(), nullptr);
}

TEST_F(SystemEntryTest, ADuplicateIsRefusedWithItsClassNameAndTheFirstStays) {
    auto* first = SystemBase::New<TestSystem<1>>();
    try {
        SystemBase::New<TestSystem<1>>();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        // The text ends in the full C++ type name, anonymous namespace included, so moving or
        // renaming TestSystem changes it.
        EXPECT_EQ(std::string(e.what()),
                  "重复添加System. type game::(anonymous namespace)::TestSystem<1>");
    }
    EXPECT_EQ(TestSystem<1>::Get(), first);
}

TEST_F(SystemEntryTest, RecreatingASystemWithinOneFrame) {
    auto* old = SystemBase::New<TestSystem<1>>();
    SystemBase::New<TestSystem<2>>();
    TestSystem<1>::Get()->RemoveSelf();
    auto* replacement = SystemBase::New<TestSystem<1>>("new");
    EXPECT_FALSE(old->Available());
    EXPECT_EQ(TestSystem<1>::Get(), replacement);
    // Removal unlinks nothing yet: the old s1, s2 and the replacement make three. The old object
    // is still there to be asked for Available() above.
    EXPECT_EQ(registry->LinkedCount(), 3u);
    RunFrame();
    // The old node is unlinked by this pass; the new instance runs after s2.
    EXPECT_EQ(registry->LinkedCount(), 2u);
    EXPECT_EQ(journal, (std::vector<std::string>{"s1.enable", "s2.enable", "s1.disable",
                                                 "new.enable", "s2.update", "new.update"}));
}

TEST_F(SystemEntryTest, ASystemRemovedByAnEarlierOneIsNotUpdatedInThatPass) {
    auto* first = SystemBase::New<TestSystem<1>>();
    SystemBase::New<TestSystem<2>>();
    // s1 runs first and removes s2 before the pass reaches it, so the journal ends with the
    // disable and no "s2.update" follows.
    first->onUpdate = [] { SystemEntry::RemoveSystem(TestSystem<2>::UniqueId()); };
    RunFrame();
    EXPECT_EQ(journal.back(), "s2.disable");
    SystemEntry::RemoveSystem(TestSystem<2>::UniqueId());  // already gone: nothing happens
    EXPECT_EQ(journal.back(), "s2.disable");
}

TEST_F(SystemEntryTest, ASystemCreatedDuringThePassIsUpdatedInTheSamePass) {
    auto* first = SystemBase::New<TestSystem<1>>();
    first->onUpdate = [first] {
        first->onUpdate = nullptr;
        SystemBase::New<TestSystem<2>>();
    };
    RunFrame();
    // With a single frame run, "s2.update" can only come from the pass that created s2.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"s1.enable", "s1.update", "s2.enable", "s2.update"}));
}

TEST_F(SystemEntryTest, ADerivedSystemIsFoundThroughItsBaseClass) {
    auto* derived = SystemBase::New<DerivedSystem>();
    // DerivedSystem inherits the identifier of TestSystem<1>, and the lookup goes by that
    // identifier.
    EXPECT_EQ(TestSystem<1>::Get(), derived);
    EXPECT_EQ(derived->ID(), TestSystem<1>::UniqueId());
}

TEST_F(SystemEntryTest, DisablingTheRegistryDisablesSystemsUnlessTheApplicationQuits) {
    struct Case {
        bool quitting;
        std::vector<std::string> expected;
    };
    // The quitting case comes last because nothing in the loop takes the quit notice back.
    const Case cases[] = {{false, {"s1.disable"}}, {true, {}}};
    for (const Case& c : cases) {
        SystemBase::New<TestSystem<1>>();
        // Drops the enable entry, leaving what the disabling writes.
        journal.clear();
        // Moves the scale away from 1, so that the check for 1.0 below proves a reset.
        engine::Time::SetTimeScale(0.1f);
        if (c.quitting) {
            engine::MainLoop::Instance().NotifyQuit();
        }
        registry->SetEnabled(false);
        EXPECT_EQ(journal, c.expected) << "quitting " << c.quitting;
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        // The system has to be gone after a round, or New in the next one would be refused as a
        // duplicate.
        EXPECT_EQ(TestSystem<1>::Get(), nullptr);
        registry->SetEnabled(true);
    }
}

}  // namespace
}  // namespace game
