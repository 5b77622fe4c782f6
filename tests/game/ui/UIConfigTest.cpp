/*
 * Checks the table that leads from a form type to its asset name and layer, and the layer numbers
 * themselves. Form types are ids drawn at run time, so the tests compare names and layers and
 * never a fixed id. The table is static and shared by the tests in a process, so a test that adds
 * to it draws a fresh id first. The last test turns the layers into UI groups on a component of
 * its own.
 */
#include "game/ui/UIConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/loop/MainLoop.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/ui/UIComponent.h"
#include "game/kernel/GameLogicException.h"
#include "game/kernel/UniqueIdGenerator.h"
#include "game/ui/UiDepth.h"

namespace game {
namespace {

// Holds the function and not its result, so that no id is drawn while kForms is being set up.
struct FormCase {
    int (*type)();
    const char* assetName;
    int depth;
};

const FormCase kForms[] = {
    {&UIFormType::BlackForm, "BlackForm", UiDepth::Highest},
    {&UIFormType::LoadingForm, "LoadingForm", UiDepth::Loading},
    {&UIFormType::TipsPopupForm, "TipsPopupForm", UiDepth::Guide},
    {&UIFormType::TutorialPopupForm, "TutorialPopupForm", UiDepth::Guide},
    {&UIFormType::NoviceGuideForm, "NoviceGuideForm", UiDepth::Guide},
    {&UIFormType::CoinForm, "CoinForm", UiDepth::Coin},
    {&UIFormType::HomeForm, "HomeForm", UiDepth::Common},
    {&UIFormType::EvaluationForm, "EvaluationForm", UiDepth::Common},
    {&UIFormType::CarIndicatorForm, "CarIndicatorForm", UiDepth::Common},
    {&UIFormType::ControlTutorialForm, "ControlTutorialForm", UiDepth::Common},
    {&UIFormType::ObstaclePopupForm, "ObstaclePopupForm", UiDepth::Common},
    {&UIFormType::AppScoreForm, "AppScoreForm", UiDepth::Common},
    {&UIFormType::ControlForm, "ControlForm", UiDepth::Control},
    {&UIFormType::FatalErrorForm, "FatalErrorForm", UiDepth::Highest},
};

TEST(UIConfigTest, EveryFormOfTheGameIsRegisteredWithItsAssetAndLayer) {
    UIConfig::RegisterAllForms();
    std::set<int> types;
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.assetName);
        const int type = form.type();
        EXPECT_EQ(form.type(), type) << "an id is drawn once";
        types.insert(type);
        std::string assetName;
        int depth = 0;
        EXPECT_TRUE(UIConfig::GetUiAssetNameAndDepth(type, assetName, depth));
        EXPECT_EQ(assetName, form.assetName);
        EXPECT_EQ(depth, form.depth);
    }
    // The set drops duplicates, so equal sizes prove that no two forms share an id.
    EXPECT_EQ(types.size(), std::size(kForms));
}

TEST(UIConfigTest, AnUnknownTypeGivesErrorFormAtDepthOne) {
    // Both outputs start with other values, which shows that a failed lookup still writes them; a
    // caller cannot count on its own defaults surviving.
    std::string assetName = "untouched";
    int depth = 5;
    EXPECT_FALSE(UIConfig::GetUiAssetNameAndDepth(-1, assetName, depth));
    EXPECT_EQ(assetName, "ErrorForm");
    EXPECT_EQ(depth, 1);
}

TEST(UIConfigTest, RegisteringATypeTwiceIsAnError) {
    // A fresh id cannot clash with a form registered earlier in the same process.
    const int id = UniqueIdGenerator::GetUniqueId();
    UIConfig::RegisterForm(id, "First", UiDepth::Common);
    EXPECT_THROW(UIConfig::RegisterForm(id, "Second", UiDepth::Guide), GameLogicException);
    std::string assetName;
    int depth = 0;
    // The refused second call must leave the first entry whole, both name and depth.
    ASSERT_TRUE(UIConfig::GetUiAssetNameAndDepth(id, assetName, depth));
    EXPECT_EQ(assetName, "First");
    EXPECT_EQ(depth, UiDepth::Common);
}

TEST(UiDepthTest, LayersCountUpFromOneAndBecomeGroupsNamedByTheirValue) {
    EXPECT_EQ(UiDepth::Lowest, 1);
    EXPECT_EQ(UiDepth::Control, 2);
    EXPECT_EQ(UiDepth::Common, 3);
    EXPECT_EQ(UiDepth::Coin, 4);
    EXPECT_EQ(UiDepth::Guide, 5);
    EXPECT_EQ(UiDepth::Loading, 6);
    EXPECT_EQ(UiDepth::Highest, 7);
    EXPECT_EQ(UiDepth::MaxDepthValue, 7);

    framework::UIComponent ui;
    // Added beforehand with a depth that no layer has. AddUIGroups must pass over this name, so
    // the total is 7 and group "3" keeps 99 while the others get their own number.
    ui.AddUIGroup("3", 99);
    UiDepth::AddUIGroups(ui);
    ASSERT_EQ(ui.UIGroupCount(), 7);
    for (int depth = 1; depth <= 7; ++depth) {
        SCOPED_TRACE(depth);
        const framework::UIGroup* group = ui.GetUIGroup(std::to_string(depth));
        ASSERT_NE(group, nullptr);
        // A group that was there already is left as it is.
        EXPECT_EQ(group->Depth(), depth == 3 ? 99 : depth);
    }
    // This component is a local one that is not registered with FrameworkEntry, so the test shuts
    // it down itself. The main loop is a process-wide singleton, and its state would otherwise
    // carry over into later tests.
    ui.Shutdown();
    engine::MainLoop::Instance().Shutdown();
}

}  // namespace
}  // namespace game
