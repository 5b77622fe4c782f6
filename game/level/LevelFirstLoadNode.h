#pragma once

#include <cstdint>
#include <span>

#include "game/core/procedure/ProcedureGraphAttributes.h"
#include "game/core/procedure/ProcedureNodeBase.h"

namespace game {

// Loads the first level of the session behind the loading screen.
class LevelFirstLoadNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 1;

    LevelFirstLoadNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
