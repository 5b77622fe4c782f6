/*
 * Gives camera tests a fixed portrait screen and builds game objects that carry an engine camera
 * plus one game camera component. The screen, event system and world are reached as shared state,
 * so teardown resets all three and objects made by one test do not reach the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"

namespace game::testing {

// A 1080 x 1920 screen and helpers that set up the UI and main camera objects.
class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::Screen::SetSize(1080, 1920); }
    void TearDown() override {
        engine::EventSystem::Instance().Reset();
        engine::World::Instance().Reset();
        engine::Screen::Reset();
    }

    static UICamera* MakeUICamera(const std::string& name = "UICamera") {
        engine::GameObject* object = engine::GameObject::Create(name);
        // The engine camera goes on first, so the object already has one when UICamera is added.
        object->AddComponent<engine::Camera>();
        return object->AddComponent<UICamera>();
    }

    static GameMainCamera* MakeMainCamera(const std::string& name = "MainCamera") {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::Camera>();
        return object->AddComponent<GameMainCamera>();
    }
};

}  // namespace game::testing
