#include "game/boot/UiContentTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ReadContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

class UiContentTypesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterUiContentTypes(); }
    void TearDown() override { engine::World::Instance().Reset(); }
};

TEST_F(UiContentTypesTest, ImageReadsItsCornerRadiusAndTheCheckerAcceptsIt) {
    const engine::Json json = {{"type", "Image"}, {"cornerRadius", 24.5}, {"fillAmount", 0.5}};
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("Image");
    ASSERT_NE(type, nullptr);

    std::vector<std::string> problems;
    engine::ReadContext check("Card.prefab", engine::ReadMode::Strict, &problems);
    type->CheckFields(json, check);
    EXPECT_EQ(problems, std::vector<std::string>{});

    engine::GameObject* object = engine::GameObject::Create("Card");
    auto* image = static_cast<engine::Image*>(type->AddTo(*object));
    engine::ReadContext read("Card.prefab", engine::ReadMode::Lenient);
    type->ReadFields(json, *image, read);
    EXPECT_EQ(image->CornerRadius(), 24.5f);
    EXPECT_EQ(image->FillAmount(), 0.5f);
}

TEST_F(UiContentTypesTest, TheCarIndicatorFormNeedsItsTemplateFocusMarkerAndClock) {
    const engine::ComponentType* type =
        engine::ComponentRegistry::Instance().Find("CarIndicatorForm");
    ASSERT_NE(type, nullptr);
    const engine::Json complete = {{"type", "CarIndicatorForm"},
                                   {"indicatorTemplate", "@Indicators/Indicator"},
                                   {"focusIndicator", "@FocusIndicator"},
                                   {"raceTimeText", "@RaceTime/Text"}};
    struct Case {
        const char* key;
        bool asNull;
    };
    for (const Case& c : {Case{"", false}, Case{"indicatorTemplate", false},
                          Case{"focusIndicator", true}, Case{"raceTimeText", false}}) {
        SCOPED_TRACE(c.key);
        engine::Json json = complete;
        if (c.asNull) {
            json[c.key] = nullptr;
        } else if (*c.key != '\0') {
            json.erase(c.key);
        }
        std::vector<std::string> problems;
        engine::ReadContext check("CarIndicatorForm.prefab", engine::ReadMode::Strict, &problems);
        // References are only collected here; the template binds them.
        check.SetAcceptsReferences(true);
        type->CheckFields(json, check);
        if (*c.key == '\0') {
            EXPECT_EQ(problems, std::vector<std::string>{});
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.key), std::string::npos) << problems[0];
            EXPECT_NE(problems[0].find("CarIndicatorForm.prefab"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace game
