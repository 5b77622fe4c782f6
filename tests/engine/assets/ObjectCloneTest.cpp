/*
 * Checks that CloneObject copies a tree of game objects with its poses, flags and described
 * fields, and that references inside the tree point into the copy. The fixture registers the
 * component types that may be cloned, and BuildCar makes a tree with references both into and out
 * of itself. CloneMover writes to a shared journal when it wakes, which lets the tests see when a
 * copy woke and what its fields held by then. The last test covers a component type that was not
 * registered, where the clone must throw and leave no objects behind.
 */
#include "engine/assets/ObjectClone.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Quat.h"
#include "engine/scene/World.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace engine {
namespace {

// The list is static, so it outlives a single test. SetUp empties it, and tests empty it again
// before the step they measure.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class CloneVolume : public Component {
public:
    Vector3 size{1.0f};
    static constexpr auto Fields() { return std::make_tuple(Field("size", &CloneVolume::size)); }
};

// A field kept through a getter and a setter.
class CloneDial : public Component {
public:
    float Value() const { return value_; }
    void SetValue(float value) { value_ = value; }
    static constexpr auto Fields() {
        return std::make_tuple(Property("value", &CloneDial::Value, &CloneDial::SetValue));
    }

private:
    float value_ = 0.0f;
};

// Holds one reference of each kind the clone has to redirect: a game object, a transform, a
// component, and a list of transforms.
class CloneMover : public Behaviour {
public:
    float speed = 1.0f;
    GameObject* target = nullptr;
    Transform* mount = nullptr;
    CloneVolume* volume = nullptr;
    std::vector<Transform*> wheels;
    // Not described: the copy starts without it, as a template instance would.
    int runtimeCounter = 0;

    static constexpr auto Fields() {
        return std::make_tuple(
            Field("speed", &CloneMover::speed), Field("target", &CloneMover::target),
            Field("mount", &CloneMover::mount), Field("volume", &CloneMover::volume),
            Field("wheels", &CloneMover::wheels));
    }

protected:
    // Records the field values as they are at wake time, so a copy woken before its fields were
    // filled would log "speed 1 target none". The cast to int makes 3.0f print as "3", where
    // std::to_string on a float would give "3.000000".
    void Awake() override {
        Journal().push_back("Awake " + GetGameObject().Name() + " speed " +
                            std::to_string(static_cast<int>(speed)) + " target " +
                            (target != nullptr ? target->Name() : "none"));
    }
};

// SetUp leaves this type out of the registry on purpose; the refusal test depends on that.
class UnregisteredPart : public Component {};

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ObjectCloneTest : public testing::AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // Runs before each test, so lines logged by an earlier test in the same process are not
        // counted.
        Journal().clear();
        ComponentRegistry::Instance().Register<CloneMover>("CloneMover");
        ComponentRegistry::Instance().Register<CloneVolume>("CloneVolume");
        ComponentRegistry::Instance().Register<CloneDial>("CloneDial");
    }

    // Holder > Car (mover, dial) > Body (volume) > Seat; the mover also points at Outside.
    GameObject* BuildCar() {
        holder = GameObject::Create("Holder");
        outside = GameObject::Create("Outside");
        GameObject* car = GameObject::Create("Car");
        car->GetTransform().SetParent(&holder->GetTransform(), false);
        car->SetLayer(3);
        car->GetTransform().SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
        GameObject* body = GameObject::Create("Body");
        body->GetTransform().SetParent(&car->GetTransform(), false);
        body->GetTransform().SetLocalRotation(Quat::Euler(Vector3(0.0f, 90.0f, 0.0f)));
        body->GetTransform().SetLocalScale(Vector3(2.0f));
        body->AddComponent<CloneVolume>()->size = Vector3(4.0f, 5.0f, 6.0f);
        GameObject* seat = GameObject::Create("Seat");
        seat->GetTransform().SetParent(&body->GetTransform(), false);
        // Only the seat's own flag is turned off, so the copy can be checked for an inactive child
        // under active parents.
        seat->SetActive(false);
        auto* mover = car->AddComponent<CloneMover>();
        mover->speed = 7.0f;
        mover->target = body;
        mover->mount = &seat->GetTransform();
        mover->volume = body->GetComponent<CloneVolume>();
        // One wheel lies inside the car's tree and one outside, so a single list shows both
        // outcomes: the first is redirected, the second is kept.
        mover->wheels = {&seat->GetTransform(), &outside->GetTransform()};
        // Differs from the initial 0, so a copy that reads 0 proves the counter was not carried
        // over.
        mover->runtimeCounter = 5;
        mover->SetEnabled(false);
        car->AddComponent<CloneDial>()->SetValue(0.25f);
        return car;
    }

    // Both stay null until BuildCar runs; tests that do not call it must not use them.
    GameObject* holder = nullptr;
    GameObject* outside = nullptr;
};

TEST_F(ObjectCloneTest, TheCopyHasTheTreeAndFieldsWithReferencesIntoItself) {
    const GameObject* car = BuildCar();
    GameObject* copy = CloneObject(*car, &holder->GetTransform());

    // The ASSERT checks stop the test at once, which matters where later lines dereference the
    // pointer or would otherwise inspect the original.
    ASSERT_NE(copy, car);
    EXPECT_EQ(copy->Name(), "Car");
    EXPECT_EQ(copy->Layer(), 3);
    EXPECT_EQ(copy->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1.0f, 2.0f, 3.0f));
    Transform* body = copy->GetTransform().Find("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body, car->GetTransform().Find("Body"));
    EXPECT_EQ(body->LocalScale(), Vector3(2.0f));
    // The dot product of two equal unit quaternions is 1, and the tolerance absorbs rounding. The
    // negated quaternion is the same rotation but would give -1 and fail here.
    EXPECT_NEAR(glm::dot(body->LocalRotation(), Quat::Euler(Vector3(0.0f, 90.0f, 0.0f))), 1.0f,
                1e-6f);
    Transform* seat = body->Find("Seat");
    ASSERT_NE(seat, nullptr);
    EXPECT_FALSE(seat->GetGameObject().ActiveSelf());

    const auto* mover = copy->GetComponent<CloneMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 7.0f);
    EXPECT_FALSE(mover->Enabled());
    EXPECT_EQ(mover->runtimeCounter, 0);
    // In the original this pointed at the original Body, so matching the copy's Body shows that
    // the pointer was redirected and not just copied.
    EXPECT_EQ(mover->target, &body->GetGameObject());
    EXPECT_EQ(mover->mount, seat);
    EXPECT_EQ(mover->volume, body->GetGameObject().GetComponent<CloneVolume>());
    EXPECT_EQ(mover->volume->size, Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_THAT(mover->wheels, ElementsAre(seat, &outside->GetTransform()))
        << "a reference out of the tree is kept";
    EXPECT_EQ(copy->GetComponent<CloneDial>()->Value(), 0.25f);
    // The original is untouched.
    EXPECT_EQ(car->GetComponent<CloneMover>()->target->GetTransform().Parent(),
              &car->GetTransform());
}

TEST_F(ObjectCloneTest, ACopyWakesWithItsFieldsInPlaceAndAnInactiveOneSleeps) {
    GameObject* original = GameObject::Create("Runner");
    GameObject* target = GameObject::Create("Goal");
    target->GetTransform().SetParent(&original->GetTransform(), false);
    auto* mover = original->AddComponent<CloneMover>();
    mover->speed = 3.0f;
    mover->target = target;
    // Drops anything the original logged while it was being built, so what follows comes from the
    // clone alone.
    Journal().clear();

    GameObject* copy = CloneObject(*original, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    EXPECT_EQ(copy->GetScene(), original->GetScene());
    // Exactly one line, with speed 3 and not the default 1, shows that the copy woke once and
    // after its fields were set.
    EXPECT_THAT(Journal(), ElementsAre("Awake Runner speed 3 target Goal"));

    Journal().clear();
    // The copy takes over the inactive flag, so its Awake has to wait for the SetActive(true)
    // further down and must still see the copied fields then.
    original->SetActive(false);
    GameObject* sleeping = CloneObject(*original, nullptr);
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_TRUE(Journal().empty());
    sleeping->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Awake Runner speed 3 target Goal"));
}

TEST_F(ObjectCloneTest, AnUnregisteredComponentIsRefusedAndLeavesNothing) {
    GameObject* original = GameObject::Create("Strange");
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&original->GetTransform(), false);
    child->AddComponent<UnregisteredPart>();
    // Flushing before both counts means that only settled objects are compared, so a half-built
    // copy left alive would show up as a higher number.
    World::Instance().FlushDestroyed();
    const std::size_t before = World::Instance().ObjectCount();
    try {
        CloneObject(*original, nullptr);
        // FAIL returns from the test, so the count below is compared only after the clone has
        // thrown.
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        // The message names the object that holds the component, here the child, and not the root
        // that was passed in.
        EXPECT_THAT(e.what(), HasSubstr("cannot clone Child"));
    }
    World::Instance().FlushDestroyed();
    EXPECT_EQ(World::Instance().ObjectCount(), before);
}

}  // namespace
}  // namespace engine
