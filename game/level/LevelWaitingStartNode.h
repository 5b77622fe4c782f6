#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// Turns the loaded level into a race running in slow motion, waiting for the player's first
// touch, and decides whether it is a normal race or a chase.
class LevelWaitingStartNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 2;
    static constexpr std::int32_t kNormalLevelPort = 0;
    static constexpr std::int32_t kChaseLevelPort = 1;

    LevelWaitingStartNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    void OnEnter() override;

    engine::Task<void> StartGame();

private:
    bool isChaseLevel_ = false;
};

}  // namespace game
