/*
 * Checks the two steps that bring the game up: CreateStartScene builds the root object and makes
 * the services reachable, then Launch enters the first procedure node. The order is fixed, since
 * Launch throws without a start scene. Both steps leave their results in global state, so the
 * fixture takes all of it down after each test.
 */
#include "game/boot/GameBootstrap.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/core/FrameworkEntry.h"
#include "game/boot/GameStartUpInitNode.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/kernel/Framework.h"
#include "game/kernel/SystemEntry.h"
#include "game/procedure/GameProcedure.h"

namespace game {
namespace {

class GameBootstrapTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::MainLoop::Instance().Shutdown();
        framework::FrameworkEntry::Shutdown();
        Framework::ResetForTests();
        engine::Time::Reset();
    }
};

TEST_F(GameBootstrapTest, TheStartSceneHoldsTheSpineAndEveryServiceHandle) {
    // No frame is run before the checks, so the handles have to be ready when this call returns.
    engine::GameObject* root = GameBootstrap::CreateStartScene();
    EXPECT_EQ(root->GetScene(), &engine::World::Instance().StartScene());
    EXPECT_NE(SystemEntry::Instance(), nullptr);
    EXPECT_NE(GameProcedure::Current(), nullptr);
    EXPECT_TRUE(Framework::FrameworkActiviting());
    EXPECT_NE(Framework::BaseComponent(), nullptr);
    EXPECT_NE(Framework::ResourceComponent(), nullptr);
    EXPECT_NE(Framework::EventComponent(), nullptr);
    EXPECT_NE(Framework::ProcedureComponent(), nullptr);
    EXPECT_NE(Framework::EntityComponent(), nullptr);
    EXPECT_NE(Framework::UiComponent(), nullptr);
    EXPECT_NE(Framework::SceneComponent(), nullptr);
    EXPECT_NE(Framework::SoundComponent(), nullptr);
}

TEST_F(GameBootstrapTest, LaunchingEntersTheStartUpNodeAtOnce) {
    GameBootstrap::CreateStartScene();
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
    GameBootstrap::Launch();
    ASSERT_NE(GameProcedure::RunningNode(), nullptr);
    // Binding a reference to the base lets typeid report the object's actual class. The match is
    // exact, so a subclass of the start-up node would fail.
    const ProcedureNodeBase& node = *GameProcedure::RunningNode();
    EXPECT_EQ(typeid(node), typeid(GameStartUpInitNode));
}

// Depends on the teardown of earlier tests having removed their start scene.
TEST_F(GameBootstrapTest, LaunchingWithoutTheStartSceneIsRefused) {
    EXPECT_THROW(GameBootstrap::Launch(), std::logic_error);
}

}  // namespace
}  // namespace game
