/*
 * Checks that TransformRotate turns its object over time about a local axis and can start it at a
 * random angle. Run splits a time span into equal main loop frames, while the tests of the initial
 * rotation switch the object active instead of running frames. Rotations are compared by the angle
 * between them, with a small tolerance for float error. TearDown resets the loop, the clock and
 * the random seed, which the tests share.
 */
#include "game/utility/TransformRotate.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/GameObject.h"

namespace game {
namespace {

using engine::Quat;
using engine::Vec3;

class TransformRotateTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::MainLoop::Instance().Shutdown();
        engine::Time::Reset();
        engine::Random::InitState(engine::Random::kDefaultSeed);
    }

    static void Run(float seconds, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::MainLoop::Instance().RunFrame(seconds / static_cast<float>(frames));
        }
    }
};

TEST_F(TransformRotateTest, TurnsNinetyDegreesInHalfASecondAboutZ) {
    auto* object = engine::GameObject::Create("Spinner");
    object->AddComponent<TransformRotate>();
    // Nothing is set on the component, so this pins its defaults: 90 degrees in 0.5 s is 180
    // degrees per second.
    Run(0.5f, 30);
    EXPECT_LT(
        Quat::Angle(object->GetTransform().Rotation(), Quat::AngleAxis(90.0f, Vec3::Forward())),
        0.01f);
}

TEST_F(TransformRotateTest, RotatesAboutItsOwnAxisAtItsOwnSpeed) {
    auto* object = engine::GameObject::Create("Spinner");
    const engine::Quaternion start = Quat::AngleAxis(90.0f, Vec3::Up());
    object->GetTransform().SetRotation(start);
    auto* rotate = object->AddComponent<TransformRotate>();
    rotate->rotateAxis = Vec3::Right();
    rotate->rotateSpeed = 90.0f;
    // Two frames of 0.25 s at 90 degrees per second turn 22.5 degrees each, 45 in total.
    Run(0.5f, 2);
    // Local space: the pitch applies after the yaw, about the object's turned right axis.
    const engine::Quaternion expected = start * Quat::AngleAxis(45.0f, Vec3::Right());
    EXPECT_LT(Quat::Angle(object->GetTransform().Rotation(), expected), 0.01f);
    // The opposite order, a pitch about the world's right axis, must be clearly different, or the
    // check above could not tell local from world rotation.
    EXPECT_GT(Quat::Angle(object->GetTransform().Rotation(),
                          Quat::AngleAxis(45.0f, Vec3::Right()) * start),
              1.0f);
}

TEST_F(TransformRotateTest, RandomInitialRotationTurnsAboutZWhenEnabled) {
    engine::Random::InitState(5);
    const float angle = engine::Random::Range(0.0f, 360.0f);
    // Seeding again rewinds the generator, so the component's draw repeats the angle just read.
    // This holds only while nothing else draws in between.
    engine::Random::InitState(5);

    auto* object = engine::GameObject::Create("Spinner");
    // Kept inactive during setup so that the flag is in place before activation applies it. The 30
    // degree yaw set meanwhile is replaced by the random turn, not combined with it.
    object->SetActive(false);
    auto* rotate = object->AddComponent<TransformRotate>();
    rotate->randomInitialRotation = true;
    object->GetTransform().SetRotation(Quat::AngleAxis(30.0f, Vec3::Up()));
    object->SetActive(true);

    EXPECT_LT(
        Quat::Angle(object->GetTransform().Rotation(), Quat::AngleAxis(angle, Vec3::Forward())),
        0.01f);
}

TEST_F(TransformRotateTest, KeepsTheRotationWhenRandomInitialRotationIsOff) {
    auto* object = engine::GameObject::Create("Spinner");
    object->SetActive(false);
    object->GetTransform().SetRotation(Quat::AngleAxis(30.0f, Vec3::Up()));
    object->AddComponent<TransformRotate>();
    object->SetActive(true);
    EXPECT_LT(Quat::Angle(object->GetTransform().Rotation(), Quat::AngleAxis(30.0f, Vec3::Up())),
              0.01f);
}

}  // namespace
}  // namespace game
