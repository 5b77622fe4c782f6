/*
 * Boots the game from its start scene on the asset folder, steps the main loop until the first
 * level-load node is running, and then checks what start-up left in the process-wide services. The
 * fixture gives those services a fresh temporary folder before the launch and resets them
 * afterwards, because they are shared by whatever else runs in the same process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/entity/EntityComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/core/Framework.h"
#include "game/core/GameBootstrap.h"
#include "game/core/SystemBase.h"
#include "game/core/SystemEntry.h"
#include "game/core/procedure/GameProcedure.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/data/SettingUtility.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/utility/ResourceUtility.h"
#include "game/utility/TypeName.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The real start-up on the shipped assets, headless, with a throw-away save folder.
class StartUpSequenceTest : public ::testing::Test {
protected:
    // The data path and the asset root are set before the launch, so the systems it starts find
    // them in place. The asset database is reset before it gets its root.
    void SetUp() override {
        // mkdtemp writes the real name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lanechase-startup-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        engine::Application::SetPersistentDataPath(folder.string());
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(fs::path(LANECHASE_SOURCE_ROOT) / "assets");
        GameBootstrap::CreateStartScene();
        GameBootstrap::Launch();
    }
    // The main loop stops before the framework it drives, and the folder is removed last.
    void TearDown() override {
        engine::MainLoop::Instance().Shutdown();
        framework::FrameworkEntry::Shutdown();
        Framework::ResetForTests();
        ResourceUtility::ResetForTests();
        engine::AssetDatabase::Instance().Reset();
        engine::Application::Reset();
        engine::Time::Reset();
        fs::remove_all(folder);
    }

    // Stops after the first frame that leaves a LevelFirstLoadNode running. The frame limit turns
    // a stuck start-up into a failure instead of a hang: 300 frames of 1/60 s are 5 s of game
    // time.
    bool RunUntilFirstLevelLoad(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            engine::MainLoop::Instance().RunFrame(1.0f / 60.0f);
            const ProcedureNodeBase* node = GameProcedure::RunningNode();
            // The null check comes first because typeid on a dereferenced null pointer throws. The
            // comparison is exact, so a subclass of the node would not match.
            if (node != nullptr && typeid(*node) == typeid(LevelFirstLoadNode)) {
                return true;
            }
        }
        return false;
    }

    fs::path folder;
};

TEST_F(StartUpSequenceTest, ArrivesAtTheFirstLevelLoadWithEverythingInPlace) {
    ASSERT_TRUE(RunUntilFirstLevelLoad(300));

    std::vector<std::string> systems;
    for (const SystemBase* system : SystemEntry::Instance()->AvailableSystems()) {
        systems.push_back(TypeFullName(typeid(*system)));
    }
    // Comparing vectors checks the order of the systems as well as their names.
    const std::vector<std::string> expected = {
        "game::GameDataSystem",     "game::GameVariantSystem", "game::SceneSystem",
        "game::EntitySystem",       "game::UISystem",          "game::CoroutineSystem",
        "game::DebugConsoleSystem", "game::QualitySystem",     "game::ReportEventSystem",
    };
    EXPECT_EQ(systems, expected);

    // The count together with the seven names rules out an extra group.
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
