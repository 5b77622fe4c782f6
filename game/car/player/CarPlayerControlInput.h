#pragma once

#include "engine/math/MathTypes.h"
#include "framework/event/GameEventArgs.h"
#include "game/car/CarControlInput.h"

namespace engine {
struct PointerEventData;
}

namespace game {

class PlayerCarEntity;

// The player's steering: a horizontal drag on the control panel shifts the car's target X by
// the dragged share of the panel's width times the car's sideMoveDistance. Lifting the finger
// leaves the target where it is. One pointer steers at a time: a touch-down while one steers
// is ignored, a drag of any pointer takes over, and only the steering pointer's release ends
// steering.
class CarPlayerControlInput : public CarControlInput {
public:
    // Screen movement of the steering pointer applied in the last sampled frame; kept after
    // the pointer is released.
    engine::Vector2 DragDelta() const { return dragDelta_; }

    // Listens to the control panel's touch events on the global hub.
    void OnComponentAttach() override;
    // Stops listening and forgets the steering pointer.
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    void Subscribe(bool subscribe);
    void OnPlayerTouchDown(void* sender, framework::GameEventArgs& e);
    void OnPlayerTouchUp(void* sender, framework::GameEventArgs& e);
    void OnPlayerDragging(void* sender, framework::GameEventArgs& e);

    // Null when the owner is some other kind of car; drags then move nothing.
    PlayerCarEntity* ownerCarEntity_ = nullptr;
    engine::Vector2 lastDraggingPosition_{0.0f};
    // The event system keeps one record per pointer, so the pointer's current position can be
    // read from it every frame.
    const engine::PointerEventData* currentPointerEventData_ = nullptr;
    engine::Vector2 controlPanelSize_{0.0f};
    engine::Vector2 dragDelta_{0.0f};
};

}  // namespace game
