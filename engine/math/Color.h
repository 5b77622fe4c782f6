#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/MathTypes.h"

namespace engine {

// Linear RGBA colour with float channels, nominally in [0, 1]. Default-constructed it is
// transparent black (all zero), like a zeroed record field.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color White() { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
    static constexpr Color Black() { return Color(0.0f, 0.0f, 0.0f, 1.0f); }
    static constexpr Color Clear() { return Color(0.0f, 0.0f, 0.0f, 0.0f); }
    static constexpr Color Red() { return Color(1.0f, 0.0f, 0.0f, 1.0f); }
    static constexpr Color Green() { return Color(0.0f, 1.0f, 0.0f, 1.0f); }
    static constexpr Color Blue() { return Color(0.0f, 0.0f, 1.0f, 1.0f); }
    // Deliberately not pure (1, 1, 0): #FFEB04 is the named yellow artists expect.
    static constexpr Color Yellow() { return Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f); }
    static constexpr Color Gray() { return Color(0.5f, 0.5f, 0.5f, 1.0f); }

    // Parses "RGB", "RRGGBB" or "RRGGBBAA" hex digits (either case), with or without a leading
    // '#'. Alpha is 1 when not given. Anything else yields nullopt.
    static std::optional<Color> FromHex(std::string_view text);
    // Upper-case "RRGGBBAA" (or "RRGGBB"), each channel clamped to [0, 1] and rounded to 0..255.
    std::string ToHex(bool withAlpha = true) const;

    // t is clamped to [0, 1].
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);

    Vector4 ToVector4() const { return Vector4(r, g, b, a); }
    static Color FromVector4(const Vector4& v) { return Color(v.x, v.y, v.z, v.w); }

    // Exact comparison of all four channels.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

constexpr Color operator+(const Color& x, const Color& y) {
    return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}
constexpr Color operator-(const Color& x, const Color& y) {
    return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
}
// Component-wise product (tinting).
constexpr Color operator*(const Color& x, const Color& y) {
    return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
}
constexpr Color operator*(const Color& c, float s) {
    return Color(c.r * s, c.g * s, c.b * s, c.a * s);
}
constexpr Color operator*(float s, const Color& c) {
    return c * s;
}

}  // namespace engine
