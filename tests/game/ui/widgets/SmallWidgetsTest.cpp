// The widgets that are one behaviour each: the toggle's icons, the second texture set, the
// invisible tap target and the notch fitter.

#include <stb_image_write.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/assets/SpriteAsset.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/widgets/EmptyButton.h"
#include "game/ui/widgets/ImageWithUV2.h"
#include "game/ui/widgets/RectTransformNotchAdapter.h"
#include "game/ui/widgets/ToggleButton.h"
#include "tests/game/ui/widgets/WidgetTestSupport.h"

namespace game::testing {
namespace {

// Adds a writer for tiny images to the shared fixture. Each test builds its widget from an inline
// template and checks it through its public methods.
class SmallWidgetsTest : public WidgetFixture {
protected:
    // A one-pixel PNG of that colour in the temporary tree; its asset path.
    std::string WritePng(const std::string& relative, std::array<std::uint8_t, 4> rgba) {
        // The tree's Write gives the asset path and puts an empty file in place; the PNG writer
        // then fills that same file through its path on disk.
        const std::string path = tree.Write(relative, "");
        const std::string file = (tree.GameFolder() / relative).string();
        // One pixel of four channels makes a row stride of 4 bytes. The writer returns 0 on
        // failure. EXPECT is used because ASSERT can't be used in a function that returns a value.
        EXPECT_NE(stbi_write_png(file.c_str(), 1, 1, 4, rgba.data(), 4), 0);
        return path;
    }
};

TEST_F(SmallWidgetsTest, TheToggleShowsTheIconOfItsStateOnceTheIconHasArrived) {
    // Green for on and red for off let one channel tell the icons apart: channel 1 is 255 for on,
    // channel 0 for off.
    const std::string on = WritePng("UI/Sprites/SoundOn.png", {0, 255, 0, 255});
    const std::string off = WritePng("UI/Sprites/SoundOff.png", {255, 0, 0, 255});
    engine::GameObject* object = Build("Sound", R"({"name": "Sound", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 120]},
        {"type": "Image"}, {"type": "Button"},
        {"type": "ToggleButton", "button": "@", "toggleIconImage": "@Icon",
         "onSprite": ")" + on + R"(", "offSprite": ")" +
                                                    off + R"("}],
        "children": [{"name": "Icon", "components": [{"type": "RectTransform"},
                     {"type": "Image"}]}]})");
    auto* toggle = object->GetComponent<ToggleButton>();
    ASSERT_NE(toggle, nullptr);
    engine::Image* icon = toggle->ToggleIconImage();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(toggle->ButtonImage(), nullptr) << "the button has no target graphic yet";
    // The toggle takes its button image from the button's target graphic, so it is null until this
    // call.
    toggle->GetButton()->SetTargetGraphic(object->GetComponent<engine::Image>());
    EXPECT_EQ(toggle->ButtonImage(), object->GetComponent<engine::Image>());
    ASSERT_NE(toggle->OnClick(), nullptr);

    // The path changes at once, but the sprite stays null until the load has finished some frames
    // later.
    toggle->Off();
    EXPECT_EQ(icon->SpritePath(), off);
    EXPECT_EQ(icon->Sprite(), nullptr) << "asked for before the load has finished";
    RunFrames(3);
    ASSERT_NE(icon->Sprite(), nullptr);
    EXPECT_EQ(icon->Sprite()->Pixels()[0], 255);
    // No frame runs between this call and the checks, so the on sprite must already be loaded by
    // the time the toggle switches.
    toggle->On();
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(icon->SpritePath(), on);
    ASSERT_NE(icon->Sprite(), nullptr);
    EXPECT_EQ(icon->Sprite()->Pixels()[1], 255);
    toggle->Off();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(icon->Sprite()->Pixels()[0], 255);
}

TEST_F(SmallWidgetsTest, TheSecondTextureSetSpansTheQuadFromCornerToCorner) {
    engine::GameObject* object = Build("Shine", R"({"name": "Shine", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 100]},
        {"type": "ImageWithUV2", "color": "#FF0000FF", "cornerRadius": 12}]})");
    auto* image = object->GetComponent<ImageWithUV2>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Color(), engine::Color::Red());
    EXPECT_EQ(image->CornerRadius(), 12.0f);
    std::vector<engine::UiVertex> vertices;
    std::vector<engine::Vector2> uv2;
    // Fills both lists in step, one second coordinate for each vertex. The quad is two triangles
    // without shared vertices, hence six entries, and the corner radius of 12 adds none.
    image->PopulateMesh(vertices, uv2);
    ASSERT_EQ(vertices.size(), 6u);
    ASSERT_EQ(uv2.size(), 6u);
    // The same mesh an image draws: the rect centred on the screen.
    EXPECT_EQ(vertices[0].position, engine::Vector2(440.0f, 910.0f));
    // The 200 x 100 rect is centred at (540, 960), so its corners lie 100 and 50 units away: (440,
    // 910) and (640, 1010).
    EXPECT_EQ(vertices[2].position, engine::Vector2(640.0f, 1010.0f));
    // Vertex 0 at (440, 910) takes (0, 1) and vertex 2 at (640, 1010) takes (1, 0): the second
    // coordinate falls as y grows.
    const std::vector<engine::Vector2> expected = {{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(uv2, expected);
    // Each corner of the quad takes its own second coordinate wherever it appears.
    EXPECT_EQ(vertices[3].position, vertices[0].position);
    EXPECT_EQ(vertices[4].position, vertices[2].position);
}

TEST_F(SmallWidgetsTest, TheEmptyButtonTakesTapsAndDrawsNothing) {
    engine::GameObject* object = Build("Hit", R"({"name": "Hit", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 300]},
        {"type": "EmptyButton"}, {"type": "Button"}]})");
    int clicks = 0;
    object->GetComponent<engine::Button>()->OnClick().AddListener([&] { ++clicks; });
    // The 300 x 300 rect around (540, 960) covers x 390 to 690 and y 810 to 1110. So y 1200 misses
    // it, and the tap at (600, 1000) lands inside.
    EXPECT_EQ(engine::EventSystem::Raycast({540.0f, 960.0f}).gameObject, object);
    EXPECT_FALSE(engine::EventSystem::Raycast({540.0f, 1200.0f}).IsValid());
    Tap({600.0f, 1000.0f});
    EXPECT_EQ(clicks, 1);
    // The UI renderer draws images and texts; this is neither.
    auto* graphic = object->GetComponent<engine::Graphic>();
    EXPECT_EQ(dynamic_cast<engine::Image*>(graphic), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Text*>(graphic), nullptr);
}

TEST_F(SmallWidgetsTest, TheNotchAdapterKeepsTheVerticalInsetsOfTheSafeArea) {
    struct Case {
        const char* name;
        engine::Rect safeArea;
        // The offsets are measured from the stretched anchors. The bottom one is the safe area's
        // y, 60; the top one is 60 + 1780 - 1920 = -80. In the second case 1900 - 1920 gives -20,
        // and the 40 pixels at each side leave x at zero.
        engine::Vector2 offsetMin;
        engine::Vector2 offsetMax;
    };
    // The screen is 1080 x 1920 pixels and the canvas too, so one pixel is one unit.
    const Case cases[] = {
        {"a notch at the top and a bar at the bottom",
         engine::Rect(0, 60, 1080, 1780),
         {0, 60},
         {0, -80}},
        {"side insets are not applied", engine::Rect(40, 0, 1000, 1900), {0, 0}, {0, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The safe area has to be set before the build, because the offsets are checked right
        // after it with no frame in between.
        engine::Screen::SetSafeArea(c.safeArea);
        engine::GameObject* object = Build("Safe", R"({"name": "Safe", "components": [
            {"type": "RectTransform", "anchoredPosition": [30, 40], "sizeDelta": [500, 500]},
            {"type": "RectTransformNotchAdapter"}]})");
        auto* rect = object->GetComponent<engine::RectTransform>();
        // The adapter stretches the anchors over the whole parent, which replaces the position and
        // size given in the template.
        EXPECT_EQ(rect->AnchorMin(), engine::Vector2(0.0f, 0.0f));
        EXPECT_EQ(rect->AnchorMax(), engine::Vector2(1.0f, 1.0f));
        EXPECT_EQ(rect->OffsetMin(), c.offsetMin);
        EXPECT_EQ(rect->OffsetMax(), c.offsetMax);
    }
}

TEST_F(SmallWidgetsTest, WithoutANotchTheRectKeepsItsLayout) {
    // No safe area is set here, and the fixture resets the screen after each test, so the adapter
    // finds no inset and must leave the template's values and the centred default anchors alone.
    engine::GameObject* object = Build("Plain", R"({"name": "Plain", "components": [
        {"type": "RectTransform", "anchoredPosition": [30, 40], "sizeDelta": [500, 500]},
        {"type": "RectTransformNotchAdapter"}]})");
    auto* rect = object->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vector2(30.0f, 40.0f));
    EXPECT_EQ(rect->SizeDelta(), engine::Vector2(500.0f, 500.0f));
}

}  // namespace
}  // namespace game::testing
