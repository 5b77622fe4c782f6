/*
 * Checks how the fatal error screen splits a message into lines and that a reported failure ends
 * up on the opened screen. The wrap table calls the static WrapLines with a column limit and needs
 * no fixture. The other test reports the failure first and opens the form afterwards, then reads
 * the wrapped message back from the form's text.
 */
#include "game/ui/forms/FatalErrorForm.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/kernel/GameFailure.h"
#include "tests/game/ui/UITestSupport.h"

namespace game::testing {
namespace {

TEST(FatalErrorFormWrapTest, LinesBreakAtSpacesThenAfterSlashesThenAnywhere) {
    struct Case {
        const char* text;
        std::size_t columns;
        const char* wrapped;
    };
    // The limit counts columns, and a line may fill it exactly: "exactly10c" stays whole at 10.
    // The four Chinese characters use 8 columns, so two Latin letters still fit before the break.
    const Case cases[] = {
        {"short", 10, "short"},
        {"", 10, ""},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"exactly10c next", 10, "exactly10c\nnext"},
        {"Assets/Game/Setting/LevelSettings/4.asset", 20,
         "Assets/Game/Setting/\nLevelSettings/\n4.asset"},
        {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
        {"kept\nbreaks", 10, "kept\nbreaks"},
        // Chinese characters take two columns each.
        {"无法载入Assets", 10, "无法载入As\nsets"},
        {"a  b", 1, "a\nb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FatalErrorForm::WrapLines(c.text, c.columns), c.wrapped) << c.text;
    }
}

// The shipped error screen, opened as a failure opens it.
class FatalErrorFormTest : public UIFixture {
protected:
    // The failure is reported through static GameFailure calls, so it is reset here to keep it
    // from reaching the next test.
    void TearDown() override {
        GameFailure::ResetForTests();
        UIFixture::TearDown();
    }
};

TEST_F(FatalErrorFormTest, ShowsTheFailuresMessageAboveEveryOtherLayer) {
    UseAssetRoot(SourceAssetRoot());
    const std::string message =
        "无法载入Assets/Game/Setting/RoadSetting.asset: /data/roadLaneCount: expected an integer";
    {
        engine::ScopedLogCapture log;
        GameFailure::Report(message);
    }
    auto opened = Run(UIUtility::OpenFormAsync<FatalErrorForm>(UIFormType::FatalErrorForm()));
    ASSERT_TRUE(opened->done) << opened->ErrorMessage();
    FatalErrorForm* form = *opened->value;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Form()->GetUIGroup()->Name(), "7");
    ASSERT_NE(form->MessageText(), nullptr);
    // The line break replaces the space after the colon. The later split before "integer" is just
    // adjacent string literals, not a second break.
    EXPECT_EQ(form->MessageText()->GetText(),
              "无法载入Assets/Game/Setting/RoadSetting.asset:\n/data/roadLaneCount: expected an "
              "integer");
}

}  // namespace
}  // namespace game::testing
