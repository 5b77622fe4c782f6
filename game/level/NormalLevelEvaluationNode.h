#pragma once

#include <cstdint>
#include <span>

#include "game/level/LevelEvaluationBaseNode.h"
#include "game/procedure/ProcedureGraphAttributes.h"

namespace game {

// Rates a finished race and pays its reward, once the player's car has come to rest after the
// finish line (its PlayerCarReachFinishLineHandler has removed itself). The world keeps
// running behind the evaluation screen.
class NormalLevelEvaluationNode : public LevelEvaluationBaseNode {
public:
    static constexpr std::int32_t kNodeId = 4;

    NormalLevelEvaluationNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

protected:
    engine::Task<void> EvaluateAsync() override;
    bool IsChaseLevel() const override { return false; }
};

}  // namespace game
