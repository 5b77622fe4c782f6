#pragma once

#include <functional>

namespace engine {

// The phases of one frame, in the order they run. Everything the engine does per frame
// happens in exactly one of these, which is what makes the frame order testable.
enum class FramePhase {
    Idle,        // between frames
    Input,       // platform events (or the autopilot) become pointer events
    FixedStep,   // physics step then FixedUpdate, once per 0.02 s of accumulated scaled time
    Update,      // behaviours' Update: registry, procedure runner, framework, then the rest
    AsyncStep,   // coroutine continuations waiting for the next frame, a condition or a delay
    Tweens,      // tweens and timed routines (scaled and unscaled)
    LateUpdate,  // behaviours' LateUpdate
    Render,      // drawing (nothing with the null renderer)
    EndOfFrame,  // deferred destruction
};

const char* FramePhaseName(FramePhase phase);

// Runs the frame order in one place. Hosts (window or headless) feed it the real frame time;
// the physics layer, the input layer and the renderer plug in through the hooks below.
class MainLoop {
public:
    static MainLoop& Instance();

    void RunFrame(float realFrameTime);
    FramePhase Phase() const { return phase_; }
    // Fixed steps run in this frame so far (tests and statistics).
    int FixedStepsThisFrame() const { return fixedStepsThisFrame_; }

    // Hooks. Unset hooks are skipped.
    void SetInputHook(std::function<void()> hook) { inputHook_ = std::move(hook); }
    void SetPhysicsStepHook(std::function<void(float fixedDeltaTime)> hook) {
        physicsStepHook_ = std::move(hook);
    }
    void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    // Application notifications, delivered to every active behaviour.
    void NotifyFocusChanged(bool hasFocus);
    // Quitting: OnApplicationQuit for every behaviour, then QuitRequested() turns true.
    void NotifyQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool HasFocus() const { return hasFocus_; }

    // Ends every pending coroutine and tween and destroys every object. Hosts call it once
    // on the way out; tests call it between cases.
    void Shutdown();

private:
    MainLoop() = default;

    FramePhase phase_ = FramePhase::Idle;
    float fixedAccumulator_ = 0.0f;
    int fixedStepsThisFrame_ = 0;
    bool quitRequested_ = false;
    bool hasFocus_ = true;
    std::function<void()> inputHook_;
    std::function<void(float)> physicsStepHook_;
    std::function<void()> renderHook_;
};

}  // namespace engine
