/*
 * Renders and measures short texts with real fonts and checks the bitmaps, the widths and the
 * number of fonts held open. The cache opens a font on first use of a pixel size and keeps it
 * until the path changes. Each test makes its own cache, so open counts start from zero.
 */
#include "engine/render/FontCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

using ::testing::HasSubstr;

TEST(UiFontCacheTest, DrawsWhiteGlyphsWithTheirCoverageInAlpha) {
    FontCache fonts;
    const TextBitmap bitmap = fonts.Render("W", 64);

    ASSERT_FALSE(bitmap.Empty());
    ASSERT_EQ(bitmap.rgba.size(), static_cast<std::size_t>(bitmap.width * bitmap.height * 4));
    int covered = 0;
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        // Looks at nearly solid pixels and skips the soft edges of the glyph.
        if (bitmap.rgba[i + 3] > 200) {
            ++covered;
            EXPECT_EQ(bitmap.rgba[i], 255);
            EXPECT_EQ(bitmap.rgba[i + 1], 255);
            EXPECT_EQ(bitmap.rgba[i + 2], 255);
        }
    }
    EXPECT_GT(covered, 100);
    // The top-left corner is above the capital's top, in the line's ascent.
    EXPECT_EQ(bitmap.rgba[3], 0);
}

TEST(UiFontCacheTest, MeasuredWidthMatchesTheDrawnLineAndGrowsWithTheSize) {
    FontCache fonts;
    const int small = fonts.MeasureWidth("Lane 42", 20);

    EXPECT_EQ(fonts.Render("Lane 42", 20).width, small);
    // Twice the size need not give exactly twice the width, so more than 1.8 times is enough: a
    // width of 70 would have to pass 126.
    EXPECT_GT(fonts.MeasureWidth("Lane 42", 40), small * 18 / 10);
    EXPECT_GT(fonts.LineHeight(40), fonts.LineHeight(20));
}

TEST(UiFontCacheTest, EmptyTextDrawsNothingAndMeasuresZero) {
    FontCache fonts;
    EXPECT_TRUE(fonts.Render("", 30).Empty());
    EXPECT_EQ(fonts.MeasureWidth("", 30), 0);
}

TEST(UiFontCacheTest, OpensEachPixelSizeOnceAndRaisesSizesBelowOne) {
    FontCache fonts;
    fonts.LineHeight(20);
    fonts.MeasureWidth("abc", 20);
    fonts.LineHeight(30);
    fonts.LineHeight(0);
    fonts.LineHeight(-5);
    fonts.LineHeight(1);

    // Sizes 20, 30 and 1 make three fonts, because 0 and -5 are raised to 1 and share its font.
    EXPECT_EQ(fonts.OpenFontCount(), 3);
}

TEST(UiFontCacheTest, MissingFontFailsNamingItsPathAndANewPathStartsOver) {
    FontCache fonts;
    fonts.LineHeight(20);
    fonts.SetFontPath("/nowhere/Missing.ttf");

    // Setting a path drops the open fonts at once, but the missing file is reported only when a
    // font is needed.
    EXPECT_EQ(fonts.OpenFontCount(), 0);
    try {
        fonts.Render("W", 20);
        FAIL() << "a missing font must throw";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("'/nowhere/Missing.ttf'"));
    }
    fonts.SetFontPath(FontCache::kDefaultFontPath);
    // The earlier failure must not stick: with the default path back, size 20 opens again.
    EXPECT_GT(fonts.LineHeight(20), 0);
}

}  // namespace
}  // namespace engine
