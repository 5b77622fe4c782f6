// The shipped control and hint screens drawn on a 1080 x 1920 window, the reference size of
// their layouts. Each frame is also written to <build>/screenshots/<form>.png for review.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/PixelBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "game/ui/forms/ControlTutorialForm.h"
#include "game/ui/forms/HintPopupForm.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game::testing {
namespace {

using engine::Rgba8;
using engine::testing::ColourNear;

[[maybe_unused]] ::testing::Environment* const windowEnvironment =
    ::testing::AddGlobalTestEnvironment(new engine::testing::WindowEnvironment);

// Stands for the road behind the screens.
constexpr Rgba8 kBackground{74, 85, 99, 255};
constexpr Rgba8 kPanel{251, 251, 253, 255};

class PopupFormsRenderTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        engine::testing::WindowOfSize(1080, 1920);
        renderer = engine::Renderer::CreateGl();
        ui = engine::UiRenderer::Install(*renderer);
        engine::GameObject* camera = engine::GameObject::Create("Camera");
        camera->AddComponent<engine::Camera>()->SetBackgroundColor(
            engine::Color(kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f));
    }
    void TearDown() override {
        ui.reset();
        renderer.reset();
        PopupFixture::TearDown();
    }

    // Draws the frame, keeps it as a screenshot and hands it back.
    engine::PixelBuffer Shoot(const std::string& name) {
        renderer->Render();
        engine::PixelBuffer frame = renderer->ReadPixels();
        const std::filesystem::path folder =
            std::filesystem::path(LANECHASE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        frame.SavePng((folder / (name + ".png")).string());
        return frame;
    }

    // Rows counted from the bottom, like screen positions.
    static Rgba8 At(const engine::PixelBuffer& frame, int x, int y) {
        return frame.At(x, frame.height - 1 - y);
    }
    static int CountNear(const engine::PixelBuffer& frame, const Rgba8& colour, int x0, int y0,
                         int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgba8 c = At(frame, x, y);
                const auto near = [](int a, int b) { return std::abs(a - b) <= 12; };
                count += near(c.r, colour.r) && near(c.g, colour.g) && near(c.b, colour.b) ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(PopupFormsRenderTest, HintPopupsShowARoundedCardWithTheHighlightAndTheTapLine) {
    struct Case {
        const char* name;
        int formType;
        Rgba8 accent;
        engine::Json hint;
        Rgba8 highlight;
    };
    const Case cases[] = {
        {"TipsPopupForm",
         UIFormType::TipsPopupForm(),
         {242, 169, 59, 255},
         Hint("Boost strips", "Drive over the blue strips\nfor a burst of speed.", "blue strips",
              "#2F80EDFF"),
         {47, 128, 237, 255}},
        {"TutorialPopupForm",
         UIFormType::TutorialPopupForm(),
         {61, 155, 242, 255},
         Hint("Race to the line",
              "Steer past the other cars\nand cross the finish line\nbefore all of them.",
              "finish line", "#E8402AFF"),
         {232, 64, 42, 255}},
        {"ObstaclePopupForm",
         UIFormType::ObstaclePopupForm(),
         {242, 96, 61, 255},
         Hint("Watch the road",
              "Traffic cones block some lanes.\nSteer around the cones\nto keep your speed.",
              "cones", "#E8402AFF"),
         {232, 64, 42, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseHints({c.hint});
        ASSERT_NE(Open<HintPopupForm>(c.formType), nullptr);
        RunFrames(220);
        const engine::PixelBuffer frame = Shoot(c.name);

        // The card: 920 x 660 around (540, 1020), with corners cut round.
        EXPECT_TRUE(ColourNear(At(frame, 110, 1020), kPanel));
        EXPECT_TRUE(ColourNear(At(frame, 540, 710), kPanel));
        EXPECT_FALSE(ColourNear(At(frame, 83, 693), kPanel)) << "square corner";
        // The badge on its top edge, in the pop-up's own colour.
        EXPECT_TRUE(ColourNear(At(frame, 590, 1350), c.accent, 6));
        // The screen around the card is dimmed.
        const Rgba8 dim = At(frame, 540, 1800);
        EXPECT_LT(engine::testing::Brightness(dim), engine::testing::Brightness(kBackground) / 2);
        // The highlighted word inside the card.
        EXPECT_GT(CountNear(frame, c.highlight, 100, 700, 980, 1160), 100);
        // The tap line below the card.
        int bright = 0;
        for (int x = 200; x < 880; ++x) {
            for (int y = 560; y < 620; ++y) {
                bright += engine::testing::Brightness(At(frame, x, y)) > 600 ? 1 : 0;
            }
        }
        EXPECT_GT(bright, 200);
        UIUtility::CloseForm(c.formType);
        RunFrame();
    }
}

TEST_F(PopupFormsRenderTest, TheSteeringHintDrawsItsIconAndLabel) {
    ASSERT_NE(Open<ControlTutorialForm>(UIFormType::ControlTutorialForm()), nullptr);
    RunFrame();
    const engine::PixelBuffer frame = Shoot("ControlTutorialForm");
    // The icon's white core at its layout place, 520 below the middle, and the dark label
    // above it.
    EXPECT_GT(engine::testing::Brightness(At(frame, 540 + 60, 440)), 700);
    EXPECT_LT(engine::testing::Brightness(At(frame, 540 - 320, 676)),
              engine::testing::Brightness(kBackground));
    // The ring shows the road through it, lightened.
    const Rgba8 ring = At(frame, 540 + 100, 440);
    EXPECT_GT(engine::testing::Brightness(ring), engine::testing::Brightness(kBackground) + 30);
}

TEST_F(PopupFormsRenderTest, TheControlScreenIsInvisible) {
    ASSERT_NE(Open<GameUIFormLogic>(UIFormType::ControlForm()), nullptr);
    RunFrame();
    const engine::PixelBuffer frame = Shoot("ControlForm");
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{540, 960}, std::pair{1070, 1910}}) {
        EXPECT_TRUE(ColourNear(At(frame, x, y), kBackground)) << x << ", " << y;
    }
}

}  // namespace
}  // namespace game::testing
