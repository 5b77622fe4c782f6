/*
 * Checks that the loading screen's number, text and filled bar agree as progress is updated. The
 * fixture opens the form from the source assets before each test, so each starts at zero. A
 * duration of 0 sets the value at once, while a longer one counts towards it over several frames.
 * The formatting test calls the static function without a form.
 */
#include "game/ui/forms/LoadingForm.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/game/ui/UITestSupport.h"

namespace game::testing {
namespace {

// The shipped LoadingForm asset, opened as a level load opens it.
class LoadingFormTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        UseAssetRoot(SourceAssetRoot());
        auto opened = Run(UIUtility::OpenFormAsync<LoadingForm>(UIFormType::LoadingForm()));
        // The result may be read only after the open has finished, so this comes before the value
        // is dereferenced.
        ASSERT_TRUE(opened->done) << opened->ErrorMessage();
        form = *opened->value;
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->ProgressText(), nullptr);
        ASSERT_NE(form->ProgressBar(), nullptr);
    }

    std::string Shown() const { return form->ProgressText()->GetText(); }

    LoadingForm* form = nullptr;
};

TEST_F(LoadingFormTest, OpensInTheLoadingLayerAtZero) {
    EXPECT_EQ(form->Form()->GetUIGroup()->Name(), "6");
    EXPECT_EQ(Shown(), "00%");
    EXPECT_EQ(form->CurrentProgress(), 0);
    EXPECT_EQ(form->ProgressBar()->Type(), engine::ImageType::Filled);
    EXPECT_FLOAT_EQ(form->ProgressBar()->FillAmount(), 0.0f);
}

TEST_F(LoadingFormTest, AnImmediateUpdateClampsAndShowsTwoDigitsAtLeast) {
    struct Case {
        int percent;
        const char* text;
        int progress;
    };
    // Values are clamped before they are shown: 150 becomes 100 and -3 becomes 0. The fill is the
    // clamped value divided by 100.
    for (const Case& c : {Case{150, "100%", 100}, Case{5, "05%", 5}, Case{-3, "00%", 0},
                          Case{42, "42%", 42}, Case{100, "100%", 100}}) {
        SCOPED_TRACE(c.percent);
        form->UpdateProgress(c.percent, 0.0f);
        EXPECT_EQ(Shown(), c.text);
        EXPECT_EQ(form->CurrentProgress(), c.progress);
        EXPECT_FLOAT_EQ(form->ProgressBar()->FillAmount(), c.progress / 100.0f);
    }
}

TEST_F(LoadingFormTest, AnAnimatedUpdateCountsThroughToTheTarget) {
    form->UpdateProgress(20, 0.0f);
    form->UpdateProgress(60, 0.3f);
    // Three frames are 0.05 of the 0.3 seconds, so the count is still under way. The 20 frames
    // further down bring the total to 23, about 0.38 seconds, which is past the end.
    RunFrame();
    RunFrame();
    RunFrame();
    const int midway = form->CurrentProgress();
    EXPECT_GT(midway, 20);
    EXPECT_LT(midway, 60);
    EXPECT_EQ(Shown(), std::to_string(midway) + "%");
    for (int i = 0; i < 20; ++i) {
        RunFrame();
    }
    EXPECT_EQ(form->CurrentProgress(), 60);
    EXPECT_EQ(Shown(), "60%");
}

TEST_F(LoadingFormTest, AnImmediateUpdateStopsARunningCount) {
    form->UpdateProgress(90, 0.3f);
    RunFrame();
    form->UpdateProgress(10, 0.0f);
    // Half a second is longer than the first count of 0.3 seconds, so if it were still running the
    // text would have reached 90%.
    for (int i = 0; i < 30; ++i) {
        RunFrame();
    }
    EXPECT_EQ(Shown(), "10%");
}

TEST_F(LoadingFormTest, ReopeningStartsAgainAtZero) {
    form->UpdateProgress(70, 0.0f);
    UIUtility::CloseForm(UIFormType::LoadingForm());
    auto opened = Run(UIUtility::OpenFormAsync<LoadingForm>(UIFormType::LoadingForm()));
    ASSERT_TRUE(opened->done);
    // The closed form is reused, so the 70 set before must be cleared on opening.
    EXPECT_EQ(*opened->value, form);
    EXPECT_EQ(Shown(), "00%");
}

TEST(LoadingFormFormatTest, ProgressTextHasAtLeastTwoDigits) {
    EXPECT_EQ(LoadingForm::FormatProgress(0), "00%");
    EXPECT_EQ(LoadingForm::FormatProgress(7), "07%");
    EXPECT_EQ(LoadingForm::FormatProgress(100), "100%");
}

}  // namespace
}  // namespace game::testing
