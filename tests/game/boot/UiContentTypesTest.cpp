/*
 * Checks that RegisterUiContentTypes makes the game's UI component types known to the registry,
 * and that their field checks accept good content and name bad fields. The tests look a type up by
 * its name in content, run CheckFields on JSON through a strict ReadContext and read the collected
 * problems; the Image test also reads the fields into a real component. An empty problem list
 * means the content was accepted.
 */
#include "game/boot/UiContentTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

// The component registry is a singleton and is not cleared between tests, so registration is
// repeated for each test and must tolerate types that are already there when tests share a
// process. Only the world is reset, which clears away the object the Image test creates.
class UiContentTypesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterUiContentTypes(); }
    void TearDown() override { engine::World::Instance().Reset(); }
};

TEST_F(UiContentTypesTest, ImageReadsItsCornerRadiusAndTheCheckerAcceptsIt) {
    // 24.5 and 0.5 have exact float values, so the checks below can compare with equality instead
    // of a tolerance.
    const engine::Json json = {{"type", "Image"}, {"cornerRadius", 24.5}, {"fillAmount", 0.5}};
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find("Image");
    ASSERT_NE(type, nullptr);

    std::vector<std::string> problems;
    // Checking and reading are separate passes with their own contexts: the strict one gathers
    // problems into the list, the lenient one further down fills the component and is given no
    // list.
    engine::ReadContext check("Card.prefab", engine::ReadMode::Strict, &problems);
    type->CheckFields(json, check);
    EXPECT_EQ(problems, std::vector<std::string>{});

    engine::GameObject* object = engine::GameObject::Create("Card");
    // AddTo returns the component by a general type. The cast holds only because the type was
    // looked up as "Image".
    auto* image = static_cast<engine::Image*>(type->AddTo(*object));
    engine::ReadContext read("Card.prefab", engine::ReadMode::Lenient);
    type->ReadFields(json, *image, read);
    EXPECT_EQ(image->CornerRadius(), 24.5f);
    EXPECT_EQ(image->FillAmount(), 0.5f);
}

TEST_F(UiContentTypesTest, TheHomeScreenTypesReadEveryFieldTheirFormsUse) {
    // The fields leave out "type", which the loop adds from the same name it uses for the lookup,
    // so the two cannot differ.
    struct Case {
        const char* type;
        engine::Json fields;
    };
    // The object references are null and the lists of them empty, because this test is about field
    // names and value kinds and has no objects to refer to. A field added to one of these types
    // should be added here too: one that is listed but not known to the type fails the strict
    // check.
    const Case cases[] = {
        {"HomeForm",
         {{"allStaticElements", engine::Json::array()},
          {"movementPanels", engine::Json::array()},
          {"upgradeButtons", engine::Json::array()},
          {"tapToStartText", nullptr}}},
        {"PlayerPropertyUpgradeButton",
         {{"propertyType", "Damage"},
          {"levelText", nullptr},
          {"priceText", nullptr},
          {"button", nullptr},
          {"coinInfoRootGameObject", nullptr},
          {"uiGrayHandler", nullptr},
          {"upgradeFxs", engine::Json::array()}}},
        {"NoviceGuideForm",
         {{"guideBoostUpgradeButton", nullptr},
          {"levelText", nullptr},
          {"priceText", nullptr},
          {"guideIconRootTransform", nullptr},
          {"guideIconUpTransform", nullptr},
          {"guideIconBottomTransform", nullptr}}},
        {"CoinForm",
         {{"coinCountText", nullptr},
          {"scaleDownWhenCoinCountChanged", 0.5},
          {"scaleDurationWhenCoinCountChanged", 0.4},
          {"burstCoinTemplate", nullptr},
          {"burstCoinEndPoint", nullptr},
          {"burstDiamondEndPoint", nullptr},
          {"burstCoinCount", 10},
          {"burstCoinAnimTime", 0.7},
          {"burstCoinSpawnInterval", 0.05},
          {"burstCoinStartSpawnRange", 1},
          {"burstCoinStartControlPointRange", 2},
          {"burstCoinEndRange", 1},
          {"burstCoinEndControlPointRange", 2}}},
        {"AppScoreForm",
         {{"windowRoot", nullptr},
          {"starImages", engine::Json::array()},
          {"submitText", nullptr},
          {"cancelText", nullptr},
          {"deActiveStarColor", "#FFFFFFFF"},
          {"activeStarColor", "#FFFFFFFF"},
          {"storeLinkSetting", nullptr}}},
        {"MoveInAndOutPanel",
         {{"rootTransform", nullptr},
          {"insidePoint", nullptr},
          {"outsidePoint", nullptr},
          {"moveInTime", 1},
          {"moveInEaseType", "OutCubic"},
          {"moveOutTime", 1},
          {"moveOutEaseType", "InCubic"}}},
        {"UIGrayHandler", {{"images", engine::Json::array()}, {"tmpTexts", engine::Json::array()}}},
        {"UITextColorChangeHandler",
         {{"tmpTexts", engine::Json::array()}, {"textDefindeColor", "#FF0000FF"}}},
        {"ScrollListEnhancement",
         {{"itemSize", {100, 100}},
          {"layout", "LeftToRight"},
          {"padding", {{"left", 1}, {"top", 2}, {"right", 3}, {"bottom", 4}}},
          {"space", 5},
          {"scrollViewRoot", nullptr},
          {"scrollContentRoot", nullptr},
          {"listTemplateRectTransform", nullptr}}},
        {"MultiClickInvoker", {{"validClickTimes", 2}, {"validClickInterval", 1}}},
        {"ToggleButton",
         {{"button", nullptr},
          {"toggleIconImage", nullptr},
          {"onSprite", nullptr},
          {"offSprite", nullptr}}},
        {"ImageWithUV2", {{"color", "#FFFFFFFF"}, {"cornerRadius", 4}, {"fillAmount", 1}}},
        {"EmptyButton", {{"raycastTarget", true}}},
        {"RectTransformNotchAdapter", engine::Json::object()},
        {"ClickAudioPlayer", {{"soundId", 1}, {"clip", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(c.type);
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->CanCopy()) << "burst items and list rows are copies";
        // The cases are const, so the type name and later the unknown field go into a copy.
        engine::Json json = c.fields;
        json["type"] = c.type;
        std::vector<std::string> problems;
        engine::ReadContext check("Form.prefab", engine::ReadMode::Strict, &problems);
        type->CheckFields(json, check);
        EXPECT_EQ(problems, std::vector<std::string>{});
        // And a field the type does not have is named.
        json["colour"] = 1;
        // The same context and list are used again. The list was empty after the first check, so
        // exactly one entry now means that the unknown field alone was reported.
        type->CheckFields(json, check);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("colour"), std::string::npos) << problems[0];
    }
    // This one is a settings record and not a component, so it is looked up in the other registry.
    EXPECT_NE(engine::RecordRegistry::Instance().Find("StoreLinkSetting"), nullptr);
}

// Starts from content with all three references and spoils one at a time, so a reported problem
// can only come from that one field.
TEST_F(UiContentTypesTest, TheCarIndicatorFormNeedsItsTemplateFocusMarkerAndClock) {
    const engine::ComponentType* type =
        engine::ComponentRegistry::Instance().Find("CarIndicatorForm");
    ASSERT_NE(type, nullptr);
    const engine::Json complete = {{"type", "CarIndicatorForm"},
                                   {"indicatorTemplate", "@Indicators/Indicator"},
                                   {"focusIndicator", "@FocusIndicator"},
                                   {"raceTimeText", "@RaceTime/Text"}};
    // An empty key stands for the complete content, which must pass. Otherwise the key is set to
    // null when asNull is true and removed when it is false.
    struct Case {
        const char* key;
        bool asNull;
    };
    // Both ways of lacking a reference are covered: focusIndicator is present but null, the other
    // two are missing altogether. For example, the second case erases indicatorTemplate and
    // expects one problem that names it.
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
            // Exactly one problem, so a missing field is not reported twice and does not make the
            // two intact ones look wrong.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.key), std::string::npos) << problems[0];
            // The message must name the prefab as well, so that whoever reads it knows which
            // content to mend.
            EXPECT_NE(problems[0].find("CarIndicatorForm.prefab"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace game
