/*
 * Checks how Text splits a string with colour tags into runs of one colour. A table drives the
 * static parser directly, and a component test then goes through SetText and the rich text switch
 * to compare PlainText with Runs. Markup that the parser does not accept has to survive as
 * ordinary text.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

// Differs from the colours used in the tags, so a run that wrongly kept or lost the base colour
// shows up.
const Color kBase(0.1f, 0.2f, 0.3f, 1.0f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Color kBlue(0.0f, 0.0f, 1.0f, 1.0f);
const Color kYellow(1.0f, 1.0f, 0.0f, 1.0f);

// The expected runs are in text order, with accepted tags removed from their text.
struct RichTextCase {
    const char* name;
    const char* text;
    std::vector<TextRun> expected;
};

// The colours come as names, as three, six or eight hex digits. In the eight-digit case the last
// pair is the alpha: 80 is 128, so 128 / 255. A close returns to the colour outside it, which is
// why "c" in the nested case is red again and "d" has the base colour.
const RichTextCase kRichTextCases[] = {
    {"plain text", "Lap 3", {{"Lap 3", kBase}}},
    {"one tag", "a<color=#FF0000>b</color>c", {{"a", kBase}, {"b", kRed}, {"c", kBase}}},
    {"alpha from eight digits",
     "<color=#0000FF80>x</color>",
     {{"x", Color(0, 0, 1, 128.0f / 255)}}},
    {"nested tags",
     "<color=red>a<color=#00f>b</color>c</color>d",
     {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kBase}}},
    {"names in any case and quoted",
     "<COLOR=Yellow>y</Color><color=\"blue\">z</color>",
     {{"y", kYellow}, {"z", kBlue}}},
    {"unknown tags stay as written",
     "<b>bold</b> <size=40>big</size>",
     {{"<b>bold</b> <size=40>big</size>", kBase}}},
    {"an unknown colour stays as written",
     "<color=banana>x</color>",
     {{"<color=banana>x</color>", kBase}}},
    {"an unclosed tag colours the rest", "go <color=red>now", {{"go ", kBase}, {"now", kRed}}},
    {"a close with nothing open stays", "x</color>y", {{"x</color>y", kBase}}},
    {"an unterminated tag stays", "a<color=red", {{"a<color=red", kBase}}},
    {"a stray bracket before a tag", "1<2 <color=red>x", {{"1<2 ", kBase}, {"x", kRed}}},
    {"empty runs go, equal neighbours merge",
     "<color=red></color><color=red>a</color><color=#FF0000>b</color>",
     {{"ab", kRed}}},
    {"nothing at all", "", {}},
};

TEST(TextTest, ParsesColourTagsIntoRuns) {
    for (const RichTextCase& c : kRichTextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::ParseRichText(c.text, kBase), c.expected);
    }
}

class TextComponentTest : public testing::UiTest {};

TEST_F(TextComponentTest, RichTextCanBeSwitchedOff) {
    auto* text = MakeChild(MakeCanvas("Canvas"), "Label")->AddComponent<Text>();
    text->SetColor(kBase);
    text->SetText("Score <color=red>120</color> <i>!</i>");
    EXPECT_EQ(text->PlainText(), "Score 120 <i>!</i>");
    EXPECT_EQ(text->Runs(),
              (std::vector<TextRun>{{"Score ", kBase}, {"120", kRed}, {" <i>!</i>", kBase}}));

    // The text is not set again: switching must bring back the tags from the string given before,
    // so the component may not keep just the parsed form.
    text->SetRichText(false);
    EXPECT_EQ(text->PlainText(), "Score <color=red>120</color> <i>!</i>");
    EXPECT_EQ(text->Runs(),
              (std::vector<TextRun>{{"Score <color=red>120</color> <i>!</i>", kBase}}));
}

}  // namespace
}  // namespace engine
