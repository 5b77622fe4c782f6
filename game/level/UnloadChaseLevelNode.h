#pragma once

#include <cstdint>
#include <span>

#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// Takes a finished chase level down.
class UnloadChaseLevelNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 12;

    UnloadChaseLevelNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
