/*
 * Drives the asynchronous start-up steps of GameStartUtility, resource initialisation and table
 * loading, frame by frame. Each step is wrapped in Track, which raises a flag once the step has
 * completed, and the tests read that flag to tell a finished step from a stalled one. The fixture
 * registers the base and resource services and points the asset database at the shipped assets.
 */
#include "game/boot/GameStartUtility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/AsyncScheduler.h"
#include "engine/core/Log.h"
#include "framework/resource/BaseComponent.h"
#include "framework/resource/ResourceComponent.h"
#include "game/data/LevelTable.h"
#include "game/data/TaskTable.h"
#include "game/data/UpgradePriceTable.h"
#include "game/utility/ResourceUtility.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

class GameStartUtilityTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        // Both services must be registered before the frame at the end of SetUp, which is when
        // their handles are picked up.
        framework::FrameworkEntry::Register(std::make_unique<framework::BaseComponent>());
        framework::FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(std::filesystem::path(LANECHASE_SOURCE_ROOT) /
                                                  "assets");
        ResourceUtility::ResetForTests();
        RunFrame();  // the hub fetches its service handles
    }
    void TearDown() override {
        SpineFixture::TearDown();
        ResourceUtility::ResetForTests();
        engine::AssetDatabase::Instance().Reset();
    }

    // Runs a step to completion (or until the frame budget is spent) and says whether it did.
    bool RunToEnd(engine::Task<> step, int maxFrames = 30) {
        done = false;
        // The flag is a member, not a local, because a step that runs out of frames may still hold
        // its address after this method returns. A step that completes at once uses no frames.
        Track(std::move(step), &done).Forget();
        for (int i = 0; i < maxFrames && !done; ++i) {
            RunFrame();
        }
        return done;
    }
    // Takes the step by value so that the coroutine owns it while suspended. If the step throws or
    // never finishes, the flag stays false.
    static engine::Task<> Track(engine::Task<> step, bool* finished) {
        co_await step;
        *finished = true;
    }

    bool done = false;
};

TEST_F(GameStartUtilityTest, ResourceInitialisationWaitsForTheServiceUnlessInEditorMode) {
    bool finished = false;
    Track(GameStartUtility::InitResourceAsync(), &finished).Forget();
    EXPECT_FALSE(finished);
    RunFrame();
    RunFrame();
    EXPECT_TRUE(finished);

    Framework::BaseComponent()->SetEditorResourceMode(true);
    // Without this reset the true left by the first half would satisfy the last check.
    finished = false;
    Track(GameStartUtility::InitResourceAsync(), &finished).Forget();
    EXPECT_TRUE(finished);  // the chain goes on in the same frame
}

TEST_F(GameStartUtilityTest, TheShippedTablesAreReadInOrder) {
    ASSERT_TRUE(RunToEnd(GameStartUtility::LoadTables()));
    EXPECT_GE(LevelTable::values.size(), 50u);
    EXPECT_GE(UpgradePriceTable::values.size(), 30u);
    // Each level has three task rows, so 50 levels need 150. The other two checks are lower
    // bounds, which leaves room for the tables to grow.
    EXPECT_EQ(TaskTable::values.size(), LevelTable::values.size() * 3);
    // Every table asset was given back once parsed.
    EXPECT_FALSE(engine::AssetDatabase::Instance().IsLoaded("Assets/Game/Table/Level.bytes"));
}

TEST_F(GameStartUtilityTest, AMissingTableEndsTheChainWithItsPath) {
    engine::testing::TempAssetTree empty;
    // Replaces the shipped root from SetUp with an empty tree, so the level table cannot be found.
    engine::AssetDatabase::Instance().SetRoot(empty.Root());
    engine::ScopedLogCapture log;
    // The chain stops rather than carrying on without the table, so the flag is still false after
    // all 30 frames.
    EXPECT_FALSE(RunToEnd(GameStartUtility::LoadTables()));
    EXPECT_NE(log.Text().find("无法载入Table/Level.bytes"), std::string::npos) << log.Text();
}

}  // namespace
}  // namespace game
