#pragma once

#include "engine/math/MathTypes.h"
#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
struct PointerEventData;
}  // namespace engine

namespace game {

// The control panel's touch down, up and drag events carry the same data; one template keeps
// the three in step while each class still draws its own id.
template <typename Self>
class PlayerTouchEventArgs : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    // controlPanelSize is the size of the touch panel, so handlers can turn pointer deltas
    // into shares of the panel.
    static Self* Create(const engine::PointerEventData* pointerEventData,
                        engine::Vector2 controlPanelSize) {
        Self* e = framework::ReferencePool::Acquire<Self>();
        e->pointerEventData = pointerEventData;
        e->controlPanelSize = controlPanelSize;
        return e;
    }

    void Clear() override { pointerEventData = nullptr; }

    const engine::PointerEventData* PointerEventData() const { return pointerEventData; }
    engine::Vector2 ControlPanelSize() const { return controlPanelSize; }

private:
    const engine::PointerEventData* pointerEventData = nullptr;
    engine::Vector2 controlPanelSize{0.0f, 0.0f};
};

class OnPlayerTouchDownEventArgs final : public PlayerTouchEventArgs<OnPlayerTouchDownEventArgs> {};

class OnPlayerTouchUpEventArgs final : public PlayerTouchEventArgs<OnPlayerTouchUpEventArgs> {};

class OnPlayerDraggingEventArgs final : public PlayerTouchEventArgs<OnPlayerDraggingEventArgs> {};

}  // namespace game
