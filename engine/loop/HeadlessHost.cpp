/*
 * Calls the shared main loop repeatedly with the same frame time until a frame count, a predicate
 * or a quit request ends the run.
 */
#include "engine/loop/HeadlessHost.h"

#include <cmath>

#include "engine/loop/MainLoop.h"

namespace engine {

int HeadlessHost::RunFrames(int frames) {
    MainLoop& loop = MainLoop::Instance();
    int ran = 0;
    // Checked before each frame, so a quit requested during a frame still lets that frame finish
    // and count.
    while (ran < frames && !loop.QuitRequested()) {
        loop.RunFrame(frameTime_);
        ++ran;
    }
    return ran;
}

int HeadlessHost::RunSeconds(double seconds) {
    // Round so that 1 s at 1/60 s is 60 frames, not 59 because of float error.
    const auto frames = static_cast<int>(std::llround(seconds / frameTime_));
    return RunFrames(frames);
}

int HeadlessHost::RunUntil(const std::function<bool()>& done, int maxFrames) {
    MainLoop& loop = MainLoop::Instance();
    int ran = 0;
    while (ran < maxFrames && !loop.QuitRequested()) {
        loop.RunFrame(frameTime_);
        ++ran;
        // Even a condition that already holds at the call costs one frame.
        if (done()) {
            break;
        }
    }
    return ran;
}

}  // namespace engine
