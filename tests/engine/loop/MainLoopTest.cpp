/*
 * Checks the order of work inside one frame and how frames are driven. Behaviours, hooks, a
 * coroutine and a tween append to one shared list, which is then compared with the expected
 * sequence. Frames come from MainLoop::RunFrame directly or from HeadlessHost, which simulates
 * them without waiting for real time. The loop and the clock are global, so the fixture shuts down
 * and resets them after each test.
 */
#include "engine/loop/MainLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Time.h"
#include "engine/loop/HeadlessHost.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// A function-local static gives the recorders and the tests one list; entries stay until the
// fixture clears them.
std::vector<std::string>& Phases() {
    static std::vector<std::string> phases;
    return phases;
}

void Record(const std::string& who) {
    // Stores the phase the loop reports at the moment of the call, so an entry shows both when the
    // work ran and where the loop believed it was.
    Phases().push_back(who + "@" + FramePhaseName(MainLoop::Instance().Phase()));
}

class PhaseRecorder : public Behaviour {
protected:
    void Update() override { Record("behaviour.Update"); }
    void LateUpdate() override { Record("behaviour.LateUpdate"); }
    void FixedUpdate() override { Record("behaviour.FixedUpdate"); }
};

// Records only its tag, so the list shows the order in which behaviours were updated.
class OrderedRecorder : public Behaviour {
public:
    OrderedRecorder(std::string tag, int order) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }

protected:
    void Update() override { Phases().push_back(tag_); }

private:
    std::string tag_;
    int order_;
};

class FocusRecorder : public Behaviour {
protected:
    void OnApplicationFocus(bool hasFocus) override {
        Phases().push_back(hasFocus ? "focus" : "blur");
    }
    void OnApplicationQuit() override { Phases().push_back("quit"); }
};

Task<> RecordAfterNextFrame() {
    // The part after this line runs when the loop resumes the task, so the entry shows which phase
    // resumes coroutines.
    co_await NextFrame();
    Record("coroutine");
}

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Phases().clear();
        Time::Reset();
    }
    void TearDown() override {
        MainLoop::Instance().Shutdown();
        Time::Reset();
        // Cleared last, so that anything recorded while shutting down, such as a quit call, does
        // not reach the next test.
        Phases().clear();
    }
};

TEST_F(MainLoopTest, EachKindOfWorkRunsInItsOwnPhaseInTheFixedOrder) {
    GameObject::Create("Recorder")->AddComponent<PhaseRecorder>();
    MainLoop& loop = MainLoop::Instance();
    loop.SetInputHook([] { Record("input"); });
    loop.SetPhysicsStepHook([](float) { Record("physics"); });
    loop.SetRenderHook([] { Record("render"); });
    RecordAfterNextFrame().Forget();
    float value = 0.0f;
    // Both lambdas hold value by reference, so it has to stay in scope while the frame runs.
    Tweens::To([&] { return value; },
               [&](float v) {
                   value = v;
                   Record("tween");
               },
               1.0f, 10.0f);

    // 0.02 s of frame time is exactly one fixed step.
    loop.RunFrame(0.02f);
    // Physics comes before FixedUpdate within the same step, and the coroutine and tween run
    // between Update and LateUpdate, so LateUpdate sees their results.
    const std::vector<std::string> expected = {
        "input@Input",
        "physics@FixedStep",
        "behaviour.FixedUpdate@FixedStep",
        "behaviour.Update@Update",
        "coroutine@AsyncStep",
        "tween@Tweens",
        "behaviour.LateUpdate@LateUpdate",
        "render@Render",
    };
    EXPECT_EQ(Phases(), expected);
}

TEST_F(MainLoopTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // 60 frames of 1/60 s: one second of real time.
    const Case cases[] = {{1.0f, 60, 50}, {0.1f, 60, 5}, {0.0f, 60, 0}};
    for (const Case& c : cases) {
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        int steps = 0;
        // The hook refers to this iteration's steps, so the loop is shut down before the iteration
        // ends.
        MainLoop::Instance().SetPhysicsStepHook([&](float dt) {
            EXPECT_FLOAT_EQ(dt, 0.02f);
            ++steps;
        });
        HeadlessHost host;
        EXPECT_EQ(host.RunFrames(c.frames), c.frames);
        // Float accumulation may leave the last step a hair short of the line.
        EXPECT_NEAR(steps, c.expectedSteps, 1) << "time scale " << c.timeScale;
        EXPECT_NEAR(Time::UnscaledTime(), 1.0, 1e-4);
        EXPECT_NEAR(Time::ScaledTime(), c.timeScale, 1e-4);
        MainLoop::Instance().Shutdown();
    }
}

TEST_F(MainLoopTest, ExecutionOrderSortsBehavioursAndTiesKeepAddOrder) {
    // Added in an order that differs from the sorted one, with the two zeros apart, so neither
    // plain add order nor an unstable sort would pass reliably.
    GameObject* go = GameObject::Create("Hub");
    go->AddComponent<OrderedRecorder>("plain", 0);
    go->AddComponent<OrderedRecorder>("framework", -100);
    go->AddComponent<OrderedRecorder>("registry", -300);
    go->AddComponent<OrderedRecorder>("plain2", 0);
    go->AddComponent<OrderedRecorder>("procedure", -200);
    MainLoop::Instance().RunFrame(1.0f / 60.0f);
    // Lower values run first: -300, -200, -100, then the two zeros in the order they were added.
    EXPECT_EQ(Phases(),
              (std::vector<std::string>{"registry", "procedure", "framework", "plain", "plain2"}));
}

TEST_F(MainLoopTest, FocusAndQuitReachBehaviours) {
    GameObject::Create("Listener")->AddComponent<FocusRecorder>();
    MainLoop& loop = MainLoop::Instance();
    // The loop starts out focused, so this first loss counts as a change and is passed on.
    loop.NotifyFocusChanged(false);
    loop.NotifyFocusChanged(false);  // no change, no second call
    loop.NotifyFocusChanged(true);
    EXPECT_FALSE(loop.QuitRequested());
    loop.NotifyQuit();
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(Phases(), (std::vector<std::string>{"blur", "focus", "quit"}));
    HeadlessHost host;
    // After a quit request the host runs no frames at all and reports 0 rather than 10.
    EXPECT_EQ(host.RunFrames(10), 0);
}

TEST_F(MainLoopTest, HeadlessSecondsAreSimulatedFrames) {
    HeadlessHost host;
    // Simulated frames last 1/60 s, so 2 seconds make 120 of them.
    EXPECT_EQ(host.RunSeconds(2.0), 120);
    EXPECT_EQ(Time::FrameCount(), 120);
    // The count stands at 120, so the condition holds after 5 more frames; 1000 is only the limit
    // for a condition that never comes true.
    int frames = host.RunUntil([] { return Time::FrameCount() >= 125; }, 1000);
    EXPECT_EQ(frames, 5);
}

}  // namespace
}  // namespace engine
