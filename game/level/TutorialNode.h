#pragma once

#include <cstdint>
#include <span>

#include "game/core/procedure/ProcedureGraphAttributes.h"
#include "game/core/procedure/ProcedureNodeBase.h"

namespace game {

// Shows the hint pop-ups of the first levels.
class TutorialNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 8;

    TutorialNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
