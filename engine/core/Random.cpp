#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine(Random::kDefaultSeed);
    return engine;
}

std::uint32_t NextBits() {
    return static_cast<std::uint32_t>(Engine()());
}

// Uniform in [-1, 1], both ends included.
float SignedValue() {
    return Random::Value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Engine().seed(seed);
}

float Random::Value() {
    // 24 bits fit a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    constexpr float kMaxDraw = static_cast<float>((1u << 24) - 1u);
    return static_cast<float>(NextBits() >> 8) / kMaxDraw;
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    // Rounding in the line above may step an ulp past either bound.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    if (min > max) {
        std::swap(min, max);
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) -
                                                          static_cast<std::int64_t>(min)) +
                               1u;
    constexpr std::uint64_t kDraws = std::uint64_t{1} << 32;
    // Rejecting the top partial block keeps every value equally likely (no modulo bias).
    const std::uint64_t limit = kDraws - kDraws % span;
    std::uint64_t draw = NextBits();
    while (draw >= limit) {
        draw = NextBits();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(draw % span));
}

Vector2 Random::InsideUnitCircle() {
    // Rejection sampling needs no trigonometry, so it repeats bit for bit across compilers.
    while (true) {
        const Vector2 p(SignedValue(), SignedValue());
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::OnUnitSphere() {
    while (true) {
        const Vector3 p(SignedValue(), SignedValue(), SignedValue());
        const float sqrMagnitude = p.x * p.x + p.y * p.y + p.z * p.z;
        // Points very near the centre have no reliable direction.
        if (sqrMagnitude <= 1.0f && sqrMagnitude > 1e-6f) {
            return p / std::sqrt(sqrMagnitude);
        }
    }
}

}  // namespace engine
