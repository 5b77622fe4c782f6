/*
 * Checks ObjectCloner::Clone on a car tree that the fixture builds afresh for each test and clears
 * from the World afterwards. The tests clone the car and compare the copy with the original in
 * structure, field values, redirected references and wake-up order. Awake calls are seen through a
 * shared journal, which is emptied once the originals are built. Component types that are missing
 * from the registry are expected to be skipped here, without an error.
 */
#include "engine/assets/ObjectCloner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Shared by CloneMover::Awake and the tests. Being static, it keeps its lines from one test to the
// next unless cleared.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class CloneVolume : public Component {
public:
    Vector3 size{1.0f};
    static constexpr auto Fields() { return std::make_tuple(Field("size", &CloneVolume::size)); }
};

// Its state is only reachable through a getter and a setter.
class CloneGauge : public Component {
public:
    float Level() const { return level_; }
    void SetLevel(float level) { level_ = level; }
    static constexpr auto Fields() {
        return std::make_tuple(Property("level", &CloneGauge::Level, &CloneGauge::SetLevel));
    }

private:
    float level_ = 0.0f;
};

// Mixes plain values with references to an object, a transform, a component and a list, all listed
// in Fields so that the clone can find them.
class CloneMover : public Behaviour {
public:
    float speed = 1.0f;
    std::string label;
    GameObject* target = nullptr;
    Transform* mount = nullptr;
    CloneVolume* volume = nullptr;
    std::vector<Transform*> wheels;

    static constexpr auto Fields() {
        return std::make_tuple(
            Field("speed", &CloneMover::speed), Field("label", &CloneMover::label),
            Field("target", &CloneMover::target), Field("mount", &CloneMover::mount),
            Field("volume", &CloneMover::volume), Field("wheels", &CloneMover::wheels));
    }

protected:
    // Logs the fields as they stand on waking; unset ones would read "speed 1 target none". Speed
    // is cut to an int to keep the text short, so 4.0f logs as "4".
    void Awake() override {
        Journal().push_back("Awake " + GetGameObject().Name() + " speed " +
                            std::to_string(static_cast<int>(speed)) + " target " +
                            (target != nullptr ? target->Name() : "none"));
    }
};

// Never registered: code adds it, content never names it.
class CloneScratch : public Component {};

class ObjectClonerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        // The registry decides which components get copied: these three types are registered and
        // CloneScratch is not.
        ComponentRegistry::Instance().Register<CloneMover>("ClonerTestMover");
        ComponentRegistry::Instance().Register<CloneVolume>("ClonerTestVolume");
        ComponentRegistry::Instance().Register<CloneGauge>("ClonerTestGauge");

        holder = GameObject::Create("Holder");
        outside = GameObject::Create("Outside");
        car = GameObject::Create("Car");
        car->GetTransform().SetParent(&holder->GetTransform(), false);
        car->SetLayer(3);
        car->GetTransform().SetLocalPosition(Vector3(1, 2, 3));
        body = GameObject::Create("Body");
        body->GetTransform().SetParent(&car->GetTransform(), false);
        body->GetTransform().SetLocalScale(Vector3(2.0f));
        seat = GameObject::Create("Seat");
        seat->GetTransform().SetParent(&body->GetTransform(), false);
        seat->SetLayer(5);
        seat->SetActive(false);

        auto* volume = body->AddComponent<CloneVolume>();
        // Three different values, none left to the default alone, so a swapped or skipped
        // component of the vector would show.
        volume->size = Vector3(1, 2, 3);
        body->AddComponent<CloneGauge>()->SetLevel(0.75f);
        // Gives Body a third component that the copy is expected to lack.
        body->AddComponent<CloneScratch>();
        mover = car->AddComponent<CloneMover>();
        mover->speed = 4.0f;
        mover->label = "player";
        mover->target = body;
        mover->mount = &seat->GetTransform();
        mover->volume = volume;
        // The seat is part of the cloned tree and Outside is not, so the two entries must be
        // treated differently.
        mover->wheels = {&seat->GetTransform(), &outside->GetTransform()};
        // Has to come last: the originals may log their own Awake during setup, and the tests
        // expect lines from copies only.
        Journal().clear();
    }
    // The World is shared between tests, so it is reset after each one. The fixture's raw pointers
    // must not be used past this point.
    void TearDown() override { World::Instance().Reset(); }

    GameObject* holder = nullptr;
    GameObject* outside = nullptr;
    GameObject* car = nullptr;
    GameObject* body = nullptr;
    GameObject* seat = nullptr;
    CloneMover* mover = nullptr;
};

TEST_F(ObjectClonerTest, CopiesTheTreeWithItsPosesLayersAndActiveFlags) {
    GameObject* copy = ObjectCloner::Clone(*car, &holder->GetTransform());
    ASSERT_NE(copy, car);
    EXPECT_EQ(copy->Name(), "Car");
    EXPECT_EQ(copy->GetTransform().Parent(), &holder->GetTransform());
    // The original car and its copy now sit side by side under the holder.
    EXPECT_EQ(holder->GetTransform().ChildCount(), 2);
    EXPECT_EQ(copy->Layer(), 3);
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    Transform* copiedBody = copy->GetTransform().Find("Body");
    ASSERT_NE(copiedBody, nullptr);
    // Find goes by name and both trees have a Body, so the addresses are compared to prove that
    // this one is new.
    EXPECT_NE(copiedBody, &body->GetTransform());
    EXPECT_EQ(copiedBody->LocalScale(), Vector3(2.0f));
    EXPECT_EQ(copiedBody->GetGameObject().GetComponent<CloneVolume>()->size, Vector3(1, 2, 3));
    EXPECT_EQ(copiedBody->GetGameObject().GetComponent<CloneGauge>()->Level(), 0.75f);
    // The path walks down child names, so it also proves that Seat hangs under Body in the copy.
    Transform* copiedSeat = copy->GetTransform().Find("Body/Seat");
    ASSERT_NE(copiedSeat, nullptr);
    EXPECT_FALSE(copiedSeat->GetGameObject().ActiveSelf());
    EXPECT_EQ(copiedSeat->GetGameObject().Layer(), 5);
    // The original is left as it was.
    EXPECT_EQ(car->GetTransform().ChildCount(), 1);
    // Redirecting must happen on the copy's fields only; the original mover still has to point at
    // its own Body.
    EXPECT_EQ(mover->target, body);
}

TEST_F(ObjectClonerTest, ReferencesIntoTheTreeMoveToTheCopyAndOthersStay) {
    GameObject* copy = ObjectCloner::Clone(*car, &holder->GetTransform());
    auto* copied = copy->GetComponent<CloneMover>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, mover);
    GameObject& copiedBody = copy->GetTransform().Find("Body")->GetGameObject();
    EXPECT_EQ(copied->speed, 4.0f);
    EXPECT_EQ(copied->label, "player");
    EXPECT_EQ(copied->target, &copiedBody);
    EXPECT_EQ(copied->mount, copy->GetTransform().Find("Body/Seat"));
    EXPECT_EQ(copied->volume, copiedBody.GetComponent<CloneVolume>());
    // The list keeps its order: the first wheel becomes the copied seat, while the second is still
    // the original Outside.
    EXPECT_THAT(copied->wheels,
                ElementsAre(copy->GetTransform().Find("Body/Seat"), &outside->GetTransform()));
}

TEST_F(ObjectClonerTest, TheCopyWakesWithEveryFieldInPlace) {
    ObjectCloner::Clone(*car, &holder->GetTransform());
    // The car's mover is the only component in the tree that logs, so one line is expected. Both
    // bodies are named "Body", so this proves the target was set before waking, but not which body
    // it is; the reference test covers that.
    EXPECT_THAT(Journal(), ElementsAre("Awake Car speed 4 target Body"));
}

TEST_F(ObjectClonerTest, AnInactiveOriginalGivesAnInactiveCopyThatHasNotWoken) {
    car->SetActive(false);
    // Cleared after the original is switched off, so the empty journal below speaks for the copy
    // alone.
    Journal().clear();
    GameObject* copy = ObjectCloner::Clone(*car, &holder->GetTransform());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(Journal().empty());
    // The delayed Awake runs on activation and must find the same field values as a copy that
    // wakes at once.
    copy->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Awake Car speed 4 target Body"));
}

TEST_F(ObjectClonerTest, CodeOnlyComponentsAreLeftOutAndDisabledBehavioursStayDisabled) {
    mover->SetEnabled(false);
    GameObject* copy = ObjectCloner::Clone(*car, nullptr);
    GameObject& copiedBody = copy->GetTransform().Find("Body")->GetGameObject();
    EXPECT_EQ(copiedBody.GetComponent<CloneScratch>(), nullptr);
    // Body had three components added: volume, gauge and scratch. The two registered ones remain.
    EXPECT_EQ(copiedBody.Components().size(), 2u);
    ASSERT_NE(copy->GetComponent<CloneMover>(), nullptr);
    EXPECT_FALSE(copy->GetComponent<CloneMover>()->Enabled());
    // Without a parent the copy is a root of the original's scene.
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_EQ(copy->GetScene(), car->GetScene());
}

}  // namespace
}  // namespace engine
