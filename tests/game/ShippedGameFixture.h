#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <typeinfo>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/core/FrameworkEntry.h"
#include "game/boot/GameBootstrap.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/Framework.h"
#include "game/level/TutorialNode.h"
#include "game/procedure/GameProcedure.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"
#include "game/ui/forms/LoadingForm.h"
#include "game/utility/ResourceUtility.h"

namespace game::testing {

// The real game on the shipped content, headless, from a fresh save in a throw-away folder.
class ShippedGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lanechase-shipped-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        engine::Application::SetPersistentDataPath(folder.string());
        engine::AssetDatabase::Instance().Reset();
        engine::AssetDatabase::Instance().SetRoot(std::filesystem::path(LANECHASE_SOURCE_ROOT) /
                                                  "assets");
        engine::PhysicsWorld::Instance().Reset();
        engine::PhysicsWorld::Install();
        GameBootstrap::CreateStartScene();
        GameBootstrap::Launch();
    }
    void TearDown() override {
        // Held for the whole run by design; given back while the loader is still there, so
        // the next test in this process starts clean.
        UIUtility::UnloadGrayMaterial();
        SettingUtility::UnloadSettings();
        engine::MainLoop::Instance().Shutdown();
        framework::FrameworkEntry::Shutdown();
        Framework::ResetForTests();
        ResourceUtility::ResetForTests();
        engine::AssetDatabase::Instance().Reset();
        engine::PhysicsWorld::Instance().Reset();
        engine::Application::Reset();
        engine::Time::Reset();
        std::filesystem::remove_all(folder);
    }

    static void RunFrame(float dt = 1.0f / 60.0f) { engine::MainLoop::Instance().RunFrame(dt); }

    // Runs frames until the tutorial check runs, keeping what the loading screen asked for
    // (the screen is gone by then).
    bool RunUntilTutorial(int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            RunFrame();
            if (auto* form = UIUtility::GetForm<LoadingForm>(UIFormType::LoadingForm())) {
                loadingProgress = form->ProgressTargets();
            }
            const ProcedureNodeBase* node = GameProcedure::RunningNode();
            if (node != nullptr && typeid(*node) == typeid(TutorialNode)) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path folder;
    std::vector<int> loadingProgress;
};

}  // namespace game::testing
