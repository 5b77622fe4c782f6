#pragma once

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/core/FrameworkRunner.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "game/boot/ProcedureFlowMap.h"
#include "game/kernel/Framework.h"
#include "game/kernel/SystemEntry.h"
#include "game/procedure/GameProcedure.h"

namespace game::testing {

// The start scene's long-lived objects on one GameObject, as the host builds them, with the
// event hub and the procedure state machine registered.
class SpineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        framework::FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        framework::FrameworkEntry::Register(std::make_unique<framework::ProcedureComponent>());
        // The game's own graph, as the bootstrap hands it to the runner.
        GameProcedure::SetFlow(ProcedureFlowMap::Flow());
        spine = engine::GameObject::Create("Spine");
        registry = spine->AddComponent<SystemEntry>();
        procedure = spine->AddComponent<GameProcedure>();
        hub = spine->AddComponent<Framework>();
        runner = spine->AddComponent<framework::FrameworkRunner>();
    }
    void TearDown() override {
        engine::MainLoop::Instance().Shutdown();
        framework::FrameworkEntry::Shutdown();
        Framework::ResetForTests();
        engine::Time::Reset();
    }

    void RunFrame(float dt = 1.0f / 60.0f) { engine::MainLoop::Instance().RunFrame(dt); }

    engine::GameObject* spine = nullptr;
    SystemEntry* registry = nullptr;
    GameProcedure* procedure = nullptr;
    Framework* hub = nullptr;
    framework::FrameworkRunner* runner = nullptr;
};

}  // namespace game::testing
