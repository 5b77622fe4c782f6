#include "engine/math/Mathf.h"

#include <algorithm>
#include <cfloat>

namespace engine {

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, 8.0f * FLT_EPSILON);
}

int Mathf::RoundToInt(float value) {
    // Explicit rather than std::nearbyint, whose result depends on the current rounding mode.
    const float floor = std::floor(value);
    const float fraction = value - floor;
    float rounded = floor;
    if (fraction > 0.5f) {
        rounded = floor + 1.0f;
    } else if (fraction == 0.5f) {
        const bool floorIsEven = std::fmod(floor, 2.0f) == 0.0f;
        rounded = floorIsEven ? floor : floor + 1.0f;
    }
    return static_cast<int>(rounded);
}

float Mathf::Repeat(float t, float length) {
    const float wrapped = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t exactly on length.
    return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    const float wrapped = Repeat(t, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    // A critically damped spring; exp(-omega * dt) is replaced by a cheap rational fit that
    // stays between 0 and 1 for any frame time, so long frames cannot make it blow up.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;

    // Never overshoot the real target: a spring that passed it stops there.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

}  // namespace engine
