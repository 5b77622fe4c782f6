#pragma once

#include <cstdint>
#include <span>

#include "game/core/procedure/ProcedureGraphAttributes.h"
#include "game/core/procedure/ProcedureNodeBase.h"

namespace game {

// Adds the racing components, slows time down and waits for the first touch.
class LevelWaitingStartNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 2;

    LevelWaitingStartNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
