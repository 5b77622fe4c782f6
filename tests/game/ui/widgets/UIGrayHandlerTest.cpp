/*
 * Checks two handlers that recolour a card and put it back: one greys images by a material and
 * texts by their colour, the other switches texts to one defined colour. The pure grey formula is
 * tested first, without a fixture. The fixture then loads the grey material and builds one card on
 * which both handlers list the same two texts, so each must restore the colours the template gave
 * them.
 */
#include "game/ui/widgets/UIGrayHandler.h"

#include <gtest/gtest.h>

#include "engine/assets/MaterialAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/UITextColorChangeHandler.h"
#include "tests/game/ui/widgets/WidgetTestSupport.h"

namespace game::testing {
namespace {

TEST(UIGrayHandlerGreyTest, TheGreyIsTheLuminanceWithTheSameAlpha) {
    struct Case {
        const char* name;
        engine::Color color;
        float grey;
    };
    // Grey is 0.299 r + 0.587 g + 0.114 b. The mix gives 0.1495 + 0.14675 + 0.114 = 0.41025 in all
    // three channels. Blue with alpha 0 shows that a fully transparent colour is still converted.
    const Case cases[] = {
        {"pure red", engine::Color(1.0f, 0.0f, 0.0f, 0.4f), 0.299f},
        {"pure green", engine::Color(0.0f, 1.0f, 0.0f, 1.0f), 0.587f},
        {"pure blue", engine::Color(0.0f, 0.0f, 1.0f, 0.0f), 0.114f},
        {"white", engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f},
        {"a mix", engine::Color(0.5f, 0.25f, 1.0f, 0.75f), 0.5f * 0.299f + 0.25f * 0.587f + 0.114f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Color grey = UIGrayHandler::GrayOf(c.color);
        EXPECT_NEAR(grey.r, c.grey, 1e-6f);
        EXPECT_NEAR(grey.g, c.grey, 1e-6f);
        EXPECT_NEAR(grey.b, c.grey, 1e-6f);
        // Alpha is compared exactly, because it must pass through without any arithmetic.
        EXPECT_EQ(grey.a, c.color.a);
    }
}

class UIGrayHandlerTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        grey = LoadGrayMaterial();
        // A fatal failure in SetUp keeps the test body from running, so no test compares materials
        // against null.
        ASSERT_NE(grey, nullptr);
        card = Build("Card", R"({"name": "Card", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 400]},
            {"type": "Image", "color": "#FFFFFFFF"},
            {"type": "UIGrayHandler", "images": ["@", "@Icon"],
             "tmpTexts": ["@Name", "@Price"]},
            {"type": "UITextColorChangeHandler", "tmpTexts": ["@Name", "@Price"],
             "textDefindeColor": "#E8533BFF"}],
            "children": [
              {"name": "Icon", "components": [{"type": "RectTransform"},
               {"type": "Image", "color": "#3B8FF2FF"}]},
              {"name": "Name", "components": [{"type": "RectTransform"},
               {"type": "Text", "text": "BOOST", "color": "#FF000066"}]},
              {"name": "Price", "components": [{"type": "RectTransform"},
               {"type": "Text", "text": "100", "color": "#FFFFFFFF"}]}]})");
        handler = card->GetComponent<UIGrayHandler>();
        name = card->GetTransform().Find("Name")->GetGameObject().GetComponent<engine::Text>();
        price = card->GetTransform().Find("Price")->GetGameObject().GetComponent<engine::Text>();
        icon = card->GetTransform().Find("Icon")->GetGameObject().GetComponent<engine::Image>();
    }

    // Not owned here: the base TearDown unloads it through UIUtility.
    engine::MaterialAsset* grey = nullptr;
    engine::GameObject* card = nullptr;
    UIGrayHandler* handler = nullptr;
    engine::Text* name = nullptr;
    engine::Text* price = nullptr;
    engine::Image* icon = nullptr;
};

TEST_F(UIGrayHandlerTest, GreyingSwapsTheImagesMaterialAndGreysTheTextsOwnColours) {
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->Images().size(), 2u);
    ASSERT_EQ(handler->TMPTexts().size(), 2u);
    handler->SetGray(true);
    EXPECT_TRUE(handler->IsGray());
    EXPECT_EQ(card->GetComponent<engine::Image>()->Material(), grey);
    EXPECT_EQ(icon->Material(), grey);
    // A red text turns the grey of red, keeping its alpha of 0x66.
    EXPECT_NEAR(name->Color().r, 0.299f, 1e-6f);
    EXPECT_NEAR(name->Color().b, 0.299f, 1e-6f);
    EXPECT_NEAR(name->Color().a, 0x66 / 255.0f, 1e-6f);
    // White has a luminance of 1, so greying leaves this text as it was.
    EXPECT_EQ(price->Color(), engine::Color::White());
    // Greying twice greys the recorded colour, not the grey.
    handler->SetGray(true);
    EXPECT_NEAR(name->Color().r, 0.299f, 1e-6f);

    handler->SetGray(false);
    EXPECT_FALSE(handler->IsGray());
    // The template sets no material on the icon, so going back means null.
    EXPECT_EQ(icon->Material(), nullptr);
    EXPECT_EQ(name->Color(), engine::Color(1.0f, 0.0f, 0.0f, 0x66 / 255.0f));
}

TEST_F(UIGrayHandlerTest, TheColourChangeHandlerSwitchesToItsColourAndBack) {
    auto* colours = card->GetComponent<UITextColorChangeHandler>();
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->TextDefindeColor(), *engine::Color::FromHex("#E8533BFF"));
    // The defined colour replaces alpha too: the name text goes from 0x66 to opaque. Switching
    // back must therefore restore each text's own full colour, not just its red, green and blue.
    colours->SetToDefinedColor(true);
    EXPECT_EQ(name->Color(), colours->TextDefindeColor());
    EXPECT_EQ(price->Color(), colours->TextDefindeColor());
    colours->SetToDefinedColor(false);
    EXPECT_EQ(name->Color(), engine::Color(1.0f, 0.0f, 0.0f, 0x66 / 255.0f));
    EXPECT_EQ(price->Color(), engine::Color::White());
}

}  // namespace
}  // namespace game::testing
