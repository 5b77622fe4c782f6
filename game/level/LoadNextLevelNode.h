#pragma once

#include <cstdint>
#include <span>

#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// Advances the level counters and loads the next level.
class LoadNextLevelNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 6;

    LoadNextLevelNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
