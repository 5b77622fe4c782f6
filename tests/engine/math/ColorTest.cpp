/*
 * Checks colour parsing, hex formatting and channel arithmetic. Text goes through FromHex into an
 * optional Color, and ToHex brings channels back to two digits each, so the two are also tested as
 * a round trip. Parsed channels are compared within 1e-6, while arithmetic uses values that binary
 * floats hold exactly.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

void ExpectColorNear(const Color& actual, const Color& expected, const std::string& label) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << label;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << label;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << label;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << label;
}

TEST(ColorTest, FromHexAcceptsShortLongAndAlphaFormsWithOrWithoutHash) {
    struct Case {
        const char* text;
        Color expected;
    };
    // The short form doubles each digit, so F80 reads as FF, 88, 00. Forms without alpha digits
    // come out opaque.
    const Case cases[] = {
        {"#FFFFFF", Color::White()},
        {"000", Color::Black()},
        {"#F80", Color(1.0f, 0x88 / 255.0f, 0.0f)},
        {"#ff000080", Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)},
        {"12aBcD", Color(0x12 / 255.0f, 0xAB / 255.0f, 0xCD / 255.0f)},
        {"#00000000", Color::Clear()},
    };
    for (const Case& c : cases) {
        const std::optional<Color> parsed = Color::FromHex(c.text);
        // This must stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        ExpectColorNear(*parsed, c.expected, c.text);
    }
}

TEST(ColorTest, FromHexRejectsAnythingElse) {
    // Lengths other than 3, 6 and 8 digits fail, as do a second hash, spaces, signs and a 0x
    // prefix.
    const char* cases[] = {"",        "#",       "#FFFF",  "#FFFFF",  "#FFFFFFF",
                           "#GGGGGG", "##FFF",   " FFF",   "FFFFFF ", "#FFFFFFFFF",
                           "0x1234",  "#12 456", "#-12345"};
    for (const char* text : cases) {
        EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
    }
}

TEST(ColorTest, ToHexIsUpperCaseRoundedAndClamped) {
    EXPECT_EQ(Color::Red().ToHex(), "FF0000FF");
    // 0.5 * 255 is 127.5 and rounds up to 128, which is 80 in hex; 0.25 * 255 is 63.75 and gives
    // 64, or 40.
    EXPECT_EQ(Color(0.5f, 0.25f, 1.0f, 0.0f).ToHex(), "8040FF00");
    EXPECT_EQ(Color(0.5f, 0.25f, 1.0f, 0.0f).ToHex(false), "8040FF");
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).ToHex(), "FF0080FF");
    // The texts carry eight upper-case digits because ToHex writes alpha by default.
    for (const char* text : {"12ABCDEF", "00FF7F01", "FFEB04FF"}) {
        EXPECT_EQ(Color::FromHex(text)->ToHex(), text);
    }
    EXPECT_EQ(Color::Yellow().ToHex(), "FFEB04FF");
}

TEST(ColorTest, DefaultIsTransparentBlackAndLerpClamps) {
    EXPECT_EQ(Color(), Color::Clear());
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    ExpectColorNear(Color::Lerp(Color::Black(), Color::White(), 0.5f),
                    Color(0.5f, 0.5f, 0.5f, 1.0f), "half");
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), -1.0f), Color::Black());
}

TEST(ColorTest, ArithmeticIsPerChannel) {
    const Color tint(0.5f, 1.0f, 0.25f, 1.0f);
    EXPECT_EQ(Color(1.0f, 0.5f, 1.0f, 0.5f) * tint, Color(0.5f, 0.5f, 0.25f, 0.5f));
    // Scaling does not clamp, so green and alpha reach 2.0; ToHex is where the range is cut.
    EXPECT_EQ(tint * 2.0f, Color(1.0f, 2.0f, 0.5f, 2.0f));
    EXPECT_EQ(2.0f * tint, tint + tint);
    // Alpha is subtracted like the other channels, which makes the result transparent.
    EXPECT_EQ(tint - tint, Color::Clear());
    EXPECT_EQ(Color::FromVector4(tint.ToVector4()), tint);
}

}  // namespace
}  // namespace engine
