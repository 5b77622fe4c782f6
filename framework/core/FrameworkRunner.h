#pragma once

#include "engine/scene/Behaviour.h"

namespace framework {

// The engine object that drives the framework: once per frame it updates every service
// (the event hub last). Its update runs after the game's system registry and procedure
// runner; see game/core/FrameOrder.h for the whole order.
class FrameworkRunner : public engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    void Update() override;
    void OnDestroy() override;
};

}  // namespace framework
