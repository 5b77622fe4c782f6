#pragma once

#include <cstdint>
#include <span>

#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// Rates a finished race and pays its reward.
class NormalLevelEvaluationNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 4;

    NormalLevelEvaluationNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
