#pragma once

#include <cstdint>
#include <span>

#include "game/level/LevelRacingBaseNode.h"
#include "game/procedure/ProcedureGraphAttributes.h"

namespace game {

// A race against opponents, until the player crosses the finish line.
class NormalLevelRacingNode : public LevelRacingBaseNode {
public:
    static constexpr std::int32_t kNodeId = 3;

    NormalLevelRacingNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
