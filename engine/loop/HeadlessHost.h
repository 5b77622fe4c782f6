#pragma once

#include <functional>

namespace engine {

// Drives the main loop without a window: every frame lasts a fixed real time (1/60 s by
// default), so a run with a given seed repeats exactly.
class HeadlessHost {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

    explicit HeadlessHost(float frameTime = kDefaultFrameTime) : frameTime_(frameTime) {}

    float FrameTime() const { return frameTime_; }

    // Each returns the number of frames run; all stop early when a quit was requested.
    int RunFrames(int frames);
    int RunSeconds(double seconds);
    // Runs until the predicate holds (checked after each frame) or maxFrames have run.
    int RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    float frameTime_;
};

}  // namespace engine
