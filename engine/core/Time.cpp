/*
 * Keeps one process-wide clock record that BeginFrame advances and the getters read. BeginFrame
 * fixes both frame deltas once and adds them to the running totals. While the fixed-step flag is
 * set, the two delta getters answer with the step's length instead, and the totals stand still.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    double scaledTime = 0.0;
    double unscaledTime = 0.0;
    int frameCount = 0;
    bool inFixedStep = false;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::DeltaTime() {
    const Clock& c = TheClock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() {
    const Clock& c = TheClock();
    return c.inFixedStep ? FixedUnscaledDeltaTime() : c.unscaledDeltaTime;
}
float Time::TimeScale() {
    return TheClock().timeScale;
}
// The current frame's scaled delta is already computed, so a new scale reaches it at the next
// BeginFrame, while FixedUnscaledDeltaTime follows at once.
void Time::SetTimeScale(float scale) {
    TheClock().timeScale = std::max(0.0f, scale);
}
float Time::FixedDeltaTime() {
    return TheClock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) {
        TheClock().fixedDeltaTime = seconds;
    }
}
float Time::FixedUnscaledDeltaTime() {
    const Clock& c = TheClock();
    // At scale 0.5 a 0.02 s step stands for 0.04 real seconds; the test avoids dividing by zero.
    return c.timeScale > 0.0f ? c.fixedDeltaTime / c.timeScale : 0.0f;
}
double Time::ScaledTime() {
    return TheClock().scaledTime;
}
double Time::UnscaledTime() {
    return TheClock().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return TheClock().unscaledTime;
}
int Time::FrameCount() {
    return TheClock().frameCount;
}
bool Time::InFixedStep() {
    return TheClock().inFixedStep;
}

void Time::BeginFrame(float realFrameTime) {
    Clock& c = TheClock();
    realFrameTime = std::max(0.0f, realFrameTime);
    c.unscaledDeltaTime = realFrameTime;
    // Only the scaled delta is capped: a 1 s hitch at scale 0.5 gives about 0.167 here but 1
    // unscaled.
    c.deltaTime = std::min(realFrameTime, kMaxDeltaTime) * c.timeScale;
    c.scaledTime += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    ++c.frameCount;
}

void Time::SetInFixedStep(bool inFixedStep) {
    TheClock().inFixedStep = inFixedStep;
}

void Time::Reset() {
    TheClock() = Clock{};
}

}  // namespace engine
