/*
 * Runs the shipped game's start-up until the first level load and checks the state it has built by
 * then. One test looks at the systems, groups, forms and settings that must be in place; the other
 * plants a save with values out of range and checks how they are mended. Both step frames through
 * RunUntilFirstLevelLoad, so their checks see the game in the frame in which the level load node
 * is first found running.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/entity/EntityComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/data/GameDataSystem.h"
#include "game/data/SettingUtility.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/kernel/Framework.h"
#include "game/kernel/SystemBase.h"
#include "game/kernel/SystemEntry.h"
#include "game/kernel/TypeName.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "tests/game/ShippedGameFixture.h"

namespace game {
namespace {

// The real start-up on the shipped assets, headless, with a throw-away save folder.
class StartUpSequenceTest : public testing::ShippedGameFixture {
protected:
    // Looks at the running node after each frame and stops at the first match, so the flow gets no
    // further before the checks. Having no running node counts as not there yet. False means
    // maxFrames ran out.
    bool RunUntilFirstLevelLoad(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            RunFrame();
            const ProcedureNodeBase* node = GameProcedure::RunningNode();
            if (node != nullptr && typeid(*node) == typeid(LevelFirstLoadNode)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(StartUpSequenceTest, ArrivesAtTheFirstLevelLoadWithEverythingInPlace) {
    ASSERT_TRUE(RunUntilFirstLevelLoad(300));

    std::vector<std::string> systems;
    for (const SystemBase* system : SystemEntry::Instance()->AvailableSystems()) {
        // The dynamic type is what gets named, since the list holds base class pointers.
        systems.push_back(TypeFullName(typeid(*system)));
    }
    // Vectors compare element by element, so this fixes the order of the systems as well as their
    // presence. A new start-up system has to be added here at its place in the order.
    const std::vector<std::string> expected = {
        "game::GameDataSystem",    "game::GameVariantSystem",  "game::GameSoundSystem",
        "game::SceneSystem",       "game::EntitySystem",       "game::UISystem",
        "game::CoroutineSystem",   "game::DebugConsoleSystem", "game::QualitySystem",
        "game::ReportEventSystem",
    };
    EXPECT_EQ(systems, expected);

    // The count together with the seven distinct names shows that there are no other groups. The
    // entity groups below are checked the same way.
    EXPECT_EQ(Framework::UiComponent()->UIGroupCount(), 7);
    for (const char* group : {"1", "2", "3", "4", "5", "6", "7"}) {
        EXPECT_TRUE(Framework::UiComponent()->HasUIGroup(group)) << group;
    }
    EXPECT_EQ(Framework::EntityComponent()->EntityGroupCount(), 4);
    for (const char* group : {"Car", "Road", "Camera", "RoadContent"}) {
        EXPECT_TRUE(Framework::EntityComponent()->HasEntityGroup(group)) << group;
    }
    EXPECT_TRUE(UIUtility::IsFormOpened(UIFormType::BlackForm()));
    EXPECT_NE(SettingUtility::GameSetting(), nullptr);
    EXPECT_NE(UIUtility::GrayMaterial(), nullptr);
}

TEST_F(StartUpSequenceTest, TheSaveIsHeldToTheShippedPriceTableAndQualityList) {
    // Plain JSON, as the editor keeps it; the save loads in the start-up's first frames.
    engine::Application::SetEditor(true);
    // Has to be written before the first frame runs. The damage and quality levels are too high on
    // purpose, while the coin count is valid and shows that mending leaves good values alone.
    std::ofstream(folder / "save.dat") << R"({"damageLevel": 1000, "QualityLevel": 99, "coin": 7})";
    engine::ScopedLogCapture log;
    ASSERT_TRUE(RunUntilFirstLevelLoad(300)) << log.Text();

    const GameDataSystem* data = GameDataSystem::Get();
    ASSERT_NE(data, nullptr);
    // 40 priced levels lead to level 41; the quality list has 4 levels.
    EXPECT_EQ(data->DamageLevel(), 41);
    // Quality levels count from 0, so with 4 of them the highest is 3, and 99 is brought down to
    // that.
    EXPECT_EQ(data->QualityLevel(), 3);
    EXPECT_EQ(data->Coin(), 7);
    EXPECT_NE(log.Text().find("warning: the save data held values the game cannot use; mended "
                              "damageLevel 1000 is above 41, the highest upgrade level (now 41); "
                              "QualityLevel 99 is not one of the 4 quality levels (now 3)\n"),
              std::string::npos)
        << log.Text();
}

}  // namespace
}  // namespace game
