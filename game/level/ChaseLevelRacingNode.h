#pragma once

#include <cstdint>
#include <span>

#include "game/level/LevelRacingBaseNode.h"
#include "game/procedure/ProcedureGraphAttributes.h"

namespace game {

// A chase, until the last enemy car has crashed.
class ChaseLevelRacingNode : public LevelRacingBaseNode {
public:
    static constexpr std::int32_t kNodeId = 9;

    ChaseLevelRacingNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
