#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Scalar helpers with the semantics gameplay code was tuned against (clamped lerps, angles in
// degrees, banker's rounding). Anything that moves over time takes deltaTime explicitly, always
// as the last argument, so the maths never reads a global clock.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal), not the machine epsilon: code uses it as "not
    // exactly zero".
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // t is clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    // Steps current towards target by at most maxDelta, never overshooting.
    static float MoveTowards(float current, float target, float maxDelta);

    // True when a and b differ by less than a millionth of the larger magnitude, with a floor
    // of 8 * FLT_EPSILON so values near zero compare sensibly.
    static bool Approximately(float a, float b);

    // Rounds to the nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
    // The value must lie within int's range.
    static int RoundToInt(float value);

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    // Wraps t into [0, length).
    static float Repeat(float t, float length);
    // Bounces t back and forth between 0 and length.
    static float PingPong(float t, float length);

    // Shortest signed difference from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // MoveTowards for angles in degrees: takes the short way round 360.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Lerp for angles in degrees: takes the short way round 360; t is clamped.
    static float LerpAngle(float a, float b, float t);

    // Critically damped spring towards target that reaches it in roughly smoothTime seconds.
    // currentVelocity carries the spring's state between calls. A non-positive deltaTime
    // leaves current and the velocity as they are.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // Same without a speed limit.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }

private:
    Mathf() = delete;
};

}  // namespace engine
