/*
 * Shared base for tests that steer the player car by touch. It sets up the event hub on top of the
 * car movement support, builds a shown car with known steering values and offers helpers that send
 * finger events. Each helper queues an event and dispatches it at once, so the car has received it
 * before the test runs its next frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/PointerEventData.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "game/car/PlayerCarEntity.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/Framework.h"
#include "tests/game/car/CarMovementTestSupport.h"

namespace game::car_test {

// A shown player car whose drag distance is 60 world units per panel width, and the global
// event hub the control panel fires its touches through.
class PlayerControlTest : public CarMovementTest {
protected:
    // Repeats the sideMoveDistance written out in MakeShownPlayerCar's JSON; the two have to be
    // changed together.
    static constexpr float kSideMoveDistance = 60.0f;

    void SetUp() override {
        CarMovementTest::SetUp();
        // The framework takes ownership of the hub and the fixture keeps a plain pointer, valid
        // until Shutdown() in TearDown.
        hub = framework::FrameworkEntry::Register(std::make_unique<framework::EventComponent>());
        // Has to follow the registration, so that the refreshed handles include the new hub.
        Framework::RefreshServiceHandles();
    }
    void TearDown() override {
        framework::FrameworkEntry::Shutdown();
        Framework::ResetForTests();
        engine::Screen::Reset();
        CarMovementTest::TearDown();
    }

    PlayerCarEntity* MakeShownPlayerCar() {
        const std::string setting = WriteSetting("Player", "PlayerCarSetting", R"({
            "speedProperty": {"sideMoveDistance": 60, "reachSidePositionMaxDuration": 0.5,
                              "sideSpeedStartDecelerateDistance": 0}})");
        auto* car = MakeEntity<PlayerCarEntity>("Player", R"({"name": "Player", "components": [
            {"type": "PlayerCarEntity", "playerCarSetting": ")" +
                                                              setting + R"(",
             "bodyRoot": "@Body"}], "children": [{"name": "Body"}]})");
        // A car that could not be built is returned as null, so callers should assert on the
        // result before using it.
        if (car != nullptr) {
            car->InternalShow(nullptr);
        }
        return car;
    }

    // Fires like the control panel does and lets the hub dispatch, as at the end of a frame.
    template <typename Event>
    void Fire(const engine::PointerEventData& pointer, engine::Vector2 panelSize) {
        // The event carries the address of the caller's record, so tests keep the finger in a
        // named variable and move it between frames.
        hub->Fire(nullptr, Event::Create(&pointer, panelSize));
        hub->Update(0.0f, 0.0f);
    }
    void Down(const engine::PointerEventData& pointer, engine::Vector2 panel = kPanel) {
        Fire<OnPlayerTouchDownEventArgs>(pointer, panel);
    }
    void Up(const engine::PointerEventData& pointer, engine::Vector2 panel = kPanel) {
        Fire<OnPlayerTouchUpEventArgs>(pointer, panel);
    }
    void Drag(const engine::PointerEventData& pointer, engine::Vector2 panel = kPanel) {
        Fire<OnPlayerDraggingEventArgs>(pointer, panel);
    }

    static engine::PointerEventData Finger(int id, float x, float y = 300.0f) {
        engine::PointerEventData pointer;
        pointer.pointerId = id;
        pointer.position = engine::Vector2(x, y);
        // Press and current position start out equal, so a new finger has not dragged any distance
        // yet.
        pointer.pressPosition = pointer.position;
        return pointer;
    }

    // The panel's width in layout units.
    static constexpr engine::Vector2 kPanel{540.0f, 400.0f};

    framework::EventComponent* hub = nullptr;
};

}  // namespace game::car_test
