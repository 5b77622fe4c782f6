/*
 * Runs one frame as a fixed sequence of phases, each recorded in phase_ before its work starts.
 * The clock advances first, since all later phases read their deltas from it. Scaled time collects
 * in an accumulator that is spent in whole fixed steps, so a frame may run none or several before
 * the single Update pass. Focus and quit notices go to the world outside this sequence.
 */
#include "engine/loop/MainLoop.h"

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Idle:
            return "Idle";
        case FramePhase::Input:
            return "Input";
        case FramePhase::FixedStep:
            return "FixedStep";
        case FramePhase::Update:
            return "Update";
        case FramePhase::AsyncStep:
            return "AsyncStep";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::LateUpdate:
            return "LateUpdate";
        case FramePhase::Render:
            return "Render";
        case FramePhase::EndOfFrame:
            return "EndOfFrame";
    }
    // Reached only by a value that is not one of the enumerators.
    return "?";
}

MainLoop& MainLoop::Instance() {
    static MainLoop loop;
    return loop;
}

void MainLoop::RunFrame(float realFrameTime) {
    Time::BeginFrame(realFrameTime);
    World& world = World::Instance();

    phase_ = FramePhase::Input;
    if (inputHook_) {
        inputHook_();
    }

    // Fixed steps count scaled time, so physics slows down with the time scale and stops at 0.
    phase_ = FramePhase::FixedStep;
    fixedStepsThisFrame_ = 0;
    // Read before the fixed-step flag is set, as DeltaTime would otherwise return the step length.
    // A 0.05 s frame with a 0.02 s step runs two steps and carries about 0.01 s into the next
    // frame.
    fixedAccumulator_ += Time::DeltaTime();
    const float step = Time::FixedDeltaTime();
    while (fixedAccumulator_ >= step) {
        fixedAccumulator_ -= step;
        ++fixedStepsThisFrame_;
        // Covers both the physics hook and FixedUpdate, and is cleared again before Update so that
        // later phases see the frame's own delta.
        Time::SetInFixedStep(true);
        if (physicsStepHook_) {
            physicsStepHook_(step);
        }
        world.RunFixedUpdate();
        Time::SetInFixedStep(false);
    }

    phase_ = FramePhase::Update;
    world.RunUpdate();

    phase_ = FramePhase::AsyncStep;
    AsyncScheduler::Instance().Step();

    phase_ = FramePhase::Tweens;
    TweenManager::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    RoutineScheduler::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());

    phase_ = FramePhase::LateUpdate;
    world.RunLateUpdate();

    phase_ = FramePhase::Render;
    if (renderHook_) {
        renderHook_();
    }

    phase_ = FramePhase::EndOfFrame;
    world.FlushDestroyed();
    phase_ = FramePhase::Idle;
}

void MainLoop::NotifyFocusChanged(bool hasFocus) {
    // Repeated reports of the same state are dropped, so behaviours hear only real changes.
    if (hasFocus_ == hasFocus) {
        return;
    }
    hasFocus_ = hasFocus;
    World::Instance().BroadcastApplicationFocus(hasFocus);
}

void MainLoop::NotifyQuit() {
    World::Instance().BroadcastApplicationQuit();
    quitRequested_ = true;
}

// Pending work is ended before the world is reset. The hooks are cleared too, so a host that
// starts over must set them again; the clock is not touched and has its own Reset.
void MainLoop::Shutdown() {
    AsyncScheduler::Instance().Shutdown();
    TweenManager::Instance().KillAll(false);
    RoutineScheduler::Instance().Shutdown();
    World::Instance().Reset();
    // Drops the unspent part of a step, so the next run does not inherit it.
    fixedAccumulator_ = 0.0f;
    fixedStepsThisFrame_ = 0;
    quitRequested_ = false;
    hasFocus_ = true;
    phase_ = FramePhase::Idle;
    inputHook_ = nullptr;
    physicsStepHook_ = nullptr;
    renderHook_ = nullptr;
}

}  // namespace engine
