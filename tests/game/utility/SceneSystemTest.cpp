/*
 * Exercises level loading and unloading through SceneUtility and SceneSystem, using scene files
 * written to a temporary asset tree. The fixture registers the resource and scene components but
 * leaves creating SceneSystem to the tests, because one of them covers loading without it. Load is
 * a coroutine started with Forget, so its result and progress come back through pointers while
 * RunFrames drives the loop.
 */
#include "game/utility/SceneSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "framework/resource/ResourceComponent.h"
#include "framework/scene/SceneComponent.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/game/SpineFixture.h"

namespace game {
namespace {

class SceneSystemTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        framework::FrameworkEntry::Register(std::make_unique<framework::ResourceComponent>());
        framework::FrameworkEntry::Register(std::make_unique<framework::SceneComponent>());
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(tree.Root());
        tree.Write("Scene/Level/Level1.scene", R"({"objects": [{"name": "Ground"}]})");
        tree.Write("Scene/Level/Level2.scene", R"({"objects": [{"name": "Hills"}]})");
        RunFrame();
    }
    void TearDown() override {
        SpineFixture::TearDown();
        engine::AssetDatabase::Instance().Reset();
    }

    // The name is taken by value so that it lives in the coroutine frame across the wait. The two
    // pointers must stay valid until the load ends. The result becomes 1 or 0, so a test's
    // starting value of -1 means the load has not finished.
    static engine::Task<> Load(std::string name, std::vector<float>* progress, int* result) {
        auto load = SceneUtility::LoadSceneAsync(std::move(name),
                                                 [progress](float p) { progress->push_back(p); });
        *result = (co_await load) ? 1 : 0;
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame();
        }
    }

    engine::testing::TempAssetTree tree;
};

TEST_F(SceneSystemTest, TwoLoadsKeepTheirOwnRecordsAndProgress) {
    SystemBase::New<SceneSystem>();
    std::vector<float> first, second;
    int firstResult = -1, secondResult = -1;
    Load("Level/Level1", &first, &firstResult).Forget();
    Load("Level/Level2", &second, &secondResult).Forget();
    // Both loads start before a frame runs, so they overlap. Each vector must then hold exactly 0
    // and 1, which would fail if one load's reports reached the other's callback.
    RunFrames(4);
    EXPECT_EQ(firstResult, 1);
    EXPECT_EQ(secondResult, 1);
    EXPECT_EQ(first, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(second, (std::vector<float>{0.0f, 1.0f}));
    // The world finds a scene by the last part of its path: loaded as Level/Level1, it is looked
    // up as Level1.
    EXPECT_NE(engine::World::Instance().FindScene("Level1"), nullptr);
    EXPECT_NE(engine::World::Instance().FindScene("Level2"), nullptr);
    EXPECT_EQ(SceneSystem::Get()->InFlightCount(), 0);
}

TEST_F(SceneSystemTest, AFailedLoadCompletesWithFalseAndReleasesItsRecord) {
    SystemBase::New<SceneSystem>();
    std::vector<float> progress;
    int result = -1;
    Load("Level/Missing", &progress, &result).Forget();
    RunFrames(4);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(SceneSystem::Get()->InFlightCount(), 0);
}

TEST_F(SceneSystemTest, WithoutTheSystemLoadsCompleteWithFalseAndUnloadsDoNothing) {
    std::vector<float> progress;
    int result = -1;
    Load("Level/Level1", &progress, &result).Forget();
    // No frame has run since Load was called, so a result of 0 shows that the coroutine completed
    // within the call.
    EXPECT_EQ(result, 0);
    EXPECT_NO_THROW(SceneUtility::UnloadScene("Level/Level1"));
}

TEST_F(SceneSystemTest, UnloadingALevelKeepsTheStartSceneObjects) {
    auto* system = SystemBase::New<SceneSystem>();
    std::vector<float> progress;
    int result = -1;
    Load("Level/Level1", &progress, &result).Forget();
    RunFrames(4);
    ASSERT_EQ(result, 1);
    bool unloaded = false;
    system->UnloadScene("Level/Level1", [&] { unloaded = true; });
    RunFrames(3);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(engine::World::Instance().FindScene("Level1"), nullptr);
    EXPECT_FALSE(spine->IsDestroying());
    EXPECT_EQ(SystemEntry::Instance(), registry);
}

}  // namespace
}  // namespace game
