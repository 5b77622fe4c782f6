#pragma once

namespace engine {

// The game's clock. The main loop advances it once per frame; everything else only reads it.
// Scaled time drives gameplay; unscaled time keeps UI and cameras at their pace during slow
// motion and pauses.
class Time {
public:
    // A long hitch (a debugger stop, a window drag) must not teleport cars.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    // Scaled frame time: min(real frame time, 1/3 s) * time scale. Inside a fixed step it is
    // the fixed step, so behaviours can use one value in both passes.
    static float DeltaTime();
    // The real frame time, as the host measured (or, headless, simulated) it.
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Negative scales make no sense for a clock and are clamped to 0.
    static void SetTimeScale(float scale);
    // Length of one fixed step in scaled time.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    // Real seconds one fixed step stands for at the current time scale (0 while paused).
    static float FixedUnscaledDeltaTime();
    // Scaled seconds since start-up (sum of DeltaTime()).
    static double ScaledTime();
    // Unscaled seconds since start-up (sum of UnscaledDeltaTime()).
    static double UnscaledTime();
    // Real seconds since start-up; headless this is the simulated clock, so runs repeat.
    static double RealtimeSinceStartup();
    // Frames begun so far; the first frame is number 1.
    static int FrameCount();
    static bool InFixedStep();

    // Main loop side.
    static void BeginFrame(float realFrameTime);
    static void SetInFixedStep(bool inFixedStep);
    // Back to the state of a fresh process (tests and hosts that start over).
    static void Reset();

private:
    Time() = delete;
};

}  // namespace engine
