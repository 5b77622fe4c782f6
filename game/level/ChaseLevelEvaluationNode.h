#pragma once

#include <cstdint>
#include <span>

#include "game/level/LevelEvaluationBaseNode.h"
#include "game/procedure/ProcedureGraphAttributes.h"

namespace game {

// Rates a finished chase and pays its reward, once the crash camera has shown the last enemy
// car's crash. The world then stands (time scale 0) while the evaluation screen, which runs
// on unscaled time, animates; the crash camera gives the time back when the unload removes it.
class ChaseLevelEvaluationNode : public LevelEvaluationBaseNode {
public:
    static constexpr std::int32_t kNodeId = 10;

    ChaseLevelEvaluationNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

protected:
    engine::Task<void> EvaluateAsync() override;
    bool IsChaseLevel() const override { return true; }
};

}  // namespace game
