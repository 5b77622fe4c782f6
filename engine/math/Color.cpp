/*
 * Converts colours to and from hex text and blends them. Parsing first turns each character into a
 * digit value, rejecting the whole text at the first bad one, and then joins digits into channels.
 * Writing goes through rounded bytes, so hex text that was parsed comes back with the same byte
 * values, in upper case and without a '#'.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Clamping first keeps the result in 0..255, which ToHex relies on when it indexes its digit
// table. Halves round up: 0.5 gives 127.5 and so 128.
int ToByte(float channel) {
    return static_cast<int>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    int digits[8] = {};
    for (std::size_t i = 0; i < text.size(); ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) {
            return std::nullopt;
        }
    }
    // Alpha starts at 1 and is overwritten only by the eight-digit form.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (text.size() == 3) {
        // Short form: each digit is doubled, so "F80" is "FF8800".
        for (int i = 0; i < 3; ++i) {
            // Multiplying by 17 is 16 + 1, the doubled digit: 8 becomes 0x88, or 136.
            channels[i] = static_cast<float>(digits[i] * 17) / 255.0f;
        }
    } else {
        for (std::size_t i = 0; i < text.size() / 2; ++i) {
            channels[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        }
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string Color::ToHex(bool withAlpha) const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    const int bytes[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    const int count = withAlpha ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        // High half first: 200 is 12 and 8, written "C8".
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0xF];
    }
    return hex;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// A t outside [0, 1] extrapolates: from 0 to 1 with t = 1.5 a channel becomes 1.5.
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t);
}

}  // namespace engine
