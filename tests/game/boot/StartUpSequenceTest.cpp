#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/FrameworkEntry.h"
#include "framework/entity/EntityComponent.h"
#include "framework/ui/UIComponent.h"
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
        systems.push_back(TypeFullName(typeid(*system)));
    }
    const std::vector<std::string> expected = {
        "game::GameDataSystem",     "game::GameVariantSystem", "game::SceneSystem",
        "game::EntitySystem",       "game::UISystem",          "game::CoroutineSystem",
        "game::DebugConsoleSystem", "game::QualitySystem",     "game::ReportEventSystem",
    };
    EXPECT_EQ(systems, expected);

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

}  // namespace
}  // namespace game
