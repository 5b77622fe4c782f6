#pragma once

#include <cstdint>
#include <span>

#include "game/core/procedure/ProcedureGraphAttributes.h"
#include "game/core/procedure/ProcedureNodeBase.h"

namespace game {

// The entrance of the game flow: prepares assets, data, settings and the global systems.
class GameStartUpInitNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 0;

    GameStartUpInitNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
