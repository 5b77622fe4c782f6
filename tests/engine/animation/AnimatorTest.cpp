/*
 * Plays clips on a small tree of car, body and wheel and compares the transforms with values
 * worked out from linear curves. Tests play a state by name, let the headless loop run for some
 * seconds and then read the pose. Play itself looks up the animated children, warns about missing
 * ones and writes the pose at time zero; the frames after it move the clip on. Time and the main
 * loop are shared by the whole process, so the fixture resets the one and shuts down the other
 * after each test.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/HeadlessHost.h"
#include "engine/loop/MainLoop.h"
#include "engine/math/Quat.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using engine::testing::RotationsNear;
using engine::testing::VectorsNear;

// 1/64 s adds up exactly, so clip times land on known values.
constexpr float kFrame = 1.0f / 64.0f;

AnimationCurveBinding Bind(std::string path, std::string property, AnimationCurve curve) {
    return {std::move(path), std::move(property), std::move(curve)};
}

// A clip is given as name, length in seconds, looping and curves. Linear takes start time, start
// value, end time and end value, so Lift has the body at y = 2 after one second.
AnimatorController MakeController() {
    AnimatorController c;
    c.name = "Car";
    // Raises the body by 4 and rolls the wheel by 90 degrees over two seconds, then holds.
    c.states["Lift"] = {
        "Lift",
        2.0f,
        false,
        {Bind("Body", "localPosition.y", AnimationCurve::Linear(0, 0, 2, 4)),
         Bind("Body/Wheel", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 2, 90))}};
    // A full turn of the whole car every second, forever.
    c.states["Spin"] = {
        "Spin", 1.0f, true, {Bind("", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 360))}};
    // Drives the same body as Lift but another channel, which the tests that switch clips depend
    // on.
    c.states["Grow"] = {
        "Grow", 1.0f, false, {Bind("Body", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3))}};
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        car_ = GameObject::Create("Car");
        // The nesting and the object names must match the paths in the clips: the wheel sits under
        // the body to be found as "Body/Wheel".
        body_ = &GameObject::Create("Body")->GetTransform();
        body_->SetParent(&car_->GetTransform());
        wheel_ = &GameObject::Create("Wheel")->GetTransform();
        wheel_->SetParent(body_);
        animator_ = car_->AddComponent<Animator>(&controller_);
    }
    void TearDown() override {
        // Done while controller_ still exists, because the animator points to it.
        MainLoop::Instance().Shutdown();
        Time::Reset();
    }

    // A second is 64 frames, and Run(kFrame) is a single one. The clip goes on from where the last
    // call left it.
    void Run(double seconds) { HeadlessHost(kFrame).RunSeconds(seconds); }

    // The animator was given its address, so states and curves a test adds later are seen by the
    // next Play.
    AnimatorController controller_ = MakeController();
    GameObject* car_ = nullptr;
    Transform* body_ = nullptr;
    Transform* wheel_ = nullptr;
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheEmptyState) {
    EXPECT_EQ(animator_->CurrentStateName(), "Empty");
    EXPECT_EQ(animator_->CurrentClip(), nullptr);
    EXPECT_FALSE(animator_->IsPlaying());
}

TEST_F(AnimatorTest, PlaysAClipByNameAndSamplesItAtHalfLength) {
    animator_->Play("Lift");
    EXPECT_EQ(animator_->CurrentStateName(), "Lift");
    EXPECT_TRUE(animator_->IsPlaying());
    Run(1.0);
    // One of two seconds is 0.5, which puts the body at 4 * 0.5 = 2 and the wheel at 90 * 0.5 = 45
    // degrees.
    EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 0.5f);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f, 2.0f, 0.0f)));
    EXPECT_TRUE(RotationsNear(wheel_->LocalRotation(), Quat::Euler(0.0f, 0.0f, 45.0f)));
}

TEST_F(AnimatorTest, AOneShotClipHoldsItsLastFrame) {
    animator_->Play("Lift");
    Run(3.0);
    EXPECT_FALSE(animator_->IsPlaying());
    EXPECT_EQ(animator_->CurrentStateName(), "Lift");
    // The time keeps counting after the end, 3 s / 2 s = 1.5, while the pose stays at the last
    // key.
    EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 1.5f);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f, 4.0f, 0.0f)));
    // The held frame keeps being written, as long as the state lasts.
    body_->SetLocalPosition(Vector3(0.0f, -1.0f, 0.0f));
    Run(kFrame);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f, 4.0f, 0.0f)));
}

TEST_F(AnimatorTest, ALoopingClipWrapsAround) {
    animator_->Play("Spin");
    Run(1.25);
    EXPECT_TRUE(animator_->IsPlaying());
    // The normalized time is not wrapped, only the sampling is: 1.25 turns leave the car at 0.25 *
    // 360 = 90 degrees.
    EXPECT_FLOAT_EQ(animator_->NormalizedTime(), 1.25f);
    EXPECT_TRUE(RotationsNear(car_->GetTransform().LocalRotation(), Quat::Euler(0, 90, 0)));
}

TEST_F(AnimatorTest, PlayingAStateAgainStartsItOver) {
    animator_->Play("Lift");
    Run(1.0);
    animator_->Play("Lift");
    // No frame runs between Play and these checks, so Play must reset the time and write the first
    // pose itself.
    EXPECT_EQ(animator_->StateTime(), 0.0f);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f)));
}

TEST_F(AnimatorTest, ChannelsAClipDoesNotAnimateAreLeftAlone) {
    body_->SetLocalEulerAngles(Vector3(0.0f, 30.0f, 0.0f));
    wheel_->SetLocalEulerAngles(Vector3(20.0f, 30.0f, 0.0f));
    animator_->Play("Lift");
    // Set after Play, which has already written y. The x and z given here must survive the frames
    // that follow, as the clip writes y alone.
    body_->SetLocalPosition(Vector3(5.0f, body_->LocalPosition().y, 7.0f));
    Run(1.0);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(5.0f, 2.0f, 7.0f)));
    EXPECT_TRUE(RotationsNear(body_->LocalRotation(), Quat::Euler(0.0f, 30.0f, 0.0f)));
    // Only the wheel's roll is animated; its pitch and yaw stay as they were.
    EXPECT_TRUE(RotationsNear(wheel_->LocalRotation(), Quat::Euler(20.0f, 30.0f, 45.0f)));
}

TEST_F(AnimatorTest, EmptyRestoresThePoseFromBeforeAnyClip) {
    // None of these values is a default, so resetting to zero or identity would not pass for
    // restoring.
    const Vector3 bodyPosition(1.0f, 0.5f, -2.0f);
    const Quaternion bodyRotation = Quat::Euler(10.0f, 30.0f, 0.0f);
    const Vector3 bodyScale(2.0f, 2.0f, 2.0f);
    body_->SetLocalPosition(bodyPosition);
    body_->SetLocalRotation(bodyRotation);
    body_->SetLocalScale(bodyScale);
    wheel_->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 5.0f));
    const Quaternion wheelRotation = wheel_->LocalRotation();

    animator_->Play("Lift");
    Run(1.0);
    animator_->Play("Grow");  // touches the body again, after Lift moved it
    Run(0.5);
    // The pose must be the one from before Lift, not from before Grow: Lift had the body at y = 2
    // when Grow began, yet 0.5 is expected. The wheel, which Grow does not touch, has to return as
    // well.
    animator_->Play("Empty");

    EXPECT_EQ(animator_->CurrentStateName(), "Empty");
    EXPECT_FALSE(animator_->IsPlaying());
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), bodyPosition));
    EXPECT_TRUE(RotationsNear(body_->LocalRotation(), bodyRotation));
    EXPECT_TRUE(VectorsNear(body_->LocalScale(), bodyScale));
    EXPECT_TRUE(RotationsNear(wheel_->LocalRotation(), wheelRotation));

    // Empty plays nothing afterwards.
    body_->SetLocalPosition(Vector3(9.0f));
    Run(0.5);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(9.0f)));
}

TEST_F(AnimatorTest, AnUnknownStateWarnsAndChangesNothing) {
    animator_->Play("Lift");
    Run(0.5);
    {
        ScopedLogCapture log;
        animator_->Play("Crash09");
        EXPECT_EQ(log.Count(), 1);
        EXPECT_NE(log.Text().find("Crash09"), std::string::npos) << log.Text();
    }
    EXPECT_EQ(animator_->CurrentStateName(), "Lift");
    // The failed Play did not restart Lift: 0.5 s and another 0.5 s make one second, so y is 2.
    Run(0.5);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f, 2.0f, 0.0f)));

    // A new capture, so the warning about Crash09 is not counted again.
    ScopedLogCapture log;
    animator_->SetController(nullptr);
    animator_->Play("Lift");
    EXPECT_EQ(log.Count(), 1) << "no controller, no states";
}

TEST_F(AnimatorTest, SpeedAndTimeSourceDecideHowFarTheClipGets) {
    struct Case {
        float timeScale;
        float speed;
        bool unscaled;
        float expectedY;
    };
    // The expected height is 2 * time scale * speed, as in 2 * 1 * 0.5 = 1. With unscaled time the
    // time scale drops out, so the last case reaches 2 though the game's time stands still.
    const Case cases[] = {{1.0f, 1.0f, false, 2.0f},
                          {1.0f, 0.5f, false, 1.0f},
                          {0.5f, 1.0f, false, 1.0f},
                          {0.0f, 1.0f, false, 0.0f},
                          {0.0f, 1.0f, true, 2.0f}};
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        animator_->SetSpeed(c.speed);
        animator_->SetUseUnscaledTime(c.unscaled);
        // Starts the clip at zero again, so that no case builds on the time of the one before.
        animator_->Play("Lift");
        Run(1.0);
        EXPECT_NEAR(body_->LocalPosition().y, c.expectedY, 1e-5f)
            << "scale " << c.timeScale << " speed " << c.speed << " unscaled " << c.unscaled;
    }
}

TEST_F(AnimatorTest, AMissingChildWarnsOnceAndTheOtherCurvesStillPlay) {
    // Two curves share the missing path, to show that the warning comes once per path and not once
    // per curve.
    controller_.states["Lift"].curves.push_back(
        Bind("Body/Spoiler", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 1)));
    controller_.states["Lift"].curves.push_back(
        Bind("Body/Spoiler", "localPosition.z", AnimationCurve::Linear(0, 0, 2, 1)));
    ScopedLogCapture log;
    animator_->Play("Lift");
    EXPECT_EQ(log.Count(), 1);
    EXPECT_NE(log.Text().find("Body/Spoiler"), std::string::npos) << log.Text();
    Run(1.0);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f, 2.0f, 0.0f)));
}

TEST_F(AnimatorTest, AChildDestroyedMidClipIsSkipped) {
    animator_->Play("Lift");
    Run(0.5);
    // From here on wheel_ must not be used, though the running clip was bound to that wheel.
    GameObject::Destroy(&wheel_->GetGameObject());
    Run(1.0);
    // The clip has run 0.5 + 1.0 = 1.5 s, and 4 * 1.5 / 2 = 3.
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f, 3.0f, 0.0f)));
    // Restoring has to pass over the wheel that is gone and still put the body back.
    animator_->Play("Empty");
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f)));
}

// Bindings are rebuilt in reused storage on every play, so switching clips must not leave one
// clip's targets behind, and a replay must drive the children that are there now.
TEST_F(AnimatorTest, ReplayingAClipDrivesTheChildrenThereNowAndNothingOfTheLastClip) {
    animator_->Play("Lift");
    Run(2.0);
    EXPECT_TRUE(VectorsNear(wheel_->LocalEulerAngles(), Vector3(0.0f, 0.0f, 90.0f)));

    // Grow drives only the body: the wheel Lift rolled stays where it is put.
    wheel_->SetLocalEulerAngles(Vector3(0.0f, 0.0f, 10.0f));
    animator_->Play("Grow");
    Run(1.0);
    EXPECT_FLOAT_EQ(body_->LocalScale().x, 3.0f);
    EXPECT_TRUE(VectorsNear(wheel_->LocalEulerAngles(), Vector3(0.0f, 0.0f, 10.0f)));

    // The wheel is replaced between plays: the replay binds the new one, with no warning.
    GameObject::Destroy(&wheel_->GetGameObject());
    // Gives the destruction a frame to take effect before Play looks the wheel up.
    Run(kFrame);
    {
        ScopedLogCapture log;
        animator_->Play("Lift");
        EXPECT_EQ(log.Count(), 1) << "the wheel is missing";
    }
    Run(1.0);
    EXPECT_TRUE(VectorsNear(body_->LocalPosition(), Vector3(0.0f, 2.0f, 0.0f)));
    Transform* newWheel = &GameObject::Create("Wheel")->GetTransform();
    newWheel->SetParent(body_);
    newWheel->SetLocalEulerAngles(Vector3(30.0f, 0.0f, 0.0f));
    // Children are looked up when a clip starts, so a wheel added during the clip keeps its own
    // angles.
    Run(0.5);
    EXPECT_TRUE(RotationsNear(newWheel->LocalRotation(), Quat::Euler(30.0f, 0.0f, 0.0f)))
        << "a child missing when the clip started stays out of it";
    {
        ScopedLogCapture log;
        animator_->Play("Lift");
        EXPECT_EQ(log.Count(), 0) << log.Text();
    }
    // At one second the roll is 45 degrees, and the pitch of 30 set above is kept.
    Run(1.0);
    // Channels the clip leaves alone keep the new wheel's own angles.
    EXPECT_TRUE(RotationsNear(newWheel->LocalRotation(), Quat::Euler(30.0f, 0.0f, 45.0f)));
    EXPECT_EQ(animator_->CurrentStateName(), "Lift");
}

// A missing child only warns, but a property name that cannot be parsed makes Play throw. The
// message names the clip, the property and the path, so the faulty curve can be found.
TEST_F(AnimatorTest, AnUnknownPropertyIsAContentError) {
    controller_.states["Bad"] = {
        "Bad", 1.0f, false, {Bind("Body", "localRotation.w", AnimationCurve::Linear(0, 0, 1, 1))}};
    try {
        animator_->Play("Bad");
        // FAIL records the failure and returns without throwing, so the handler below does not
        // catch it.
        FAIL() << "expected an exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "Animation clip 'Bad' animates unknown property 'localRotation.w' of 'Body'");
    }
}

}  // namespace
}  // namespace engine
