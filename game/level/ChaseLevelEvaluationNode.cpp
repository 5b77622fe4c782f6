#include "game/level/ChaseLevelEvaluationNode.h"

namespace game {

const ProcedureGraphNodeAttribute& ChaseLevelEvaluationNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"追击关卡结算", "追击关卡/追击关卡结算",
                                                           "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> ChaseLevelEvaluationNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "结算完成", ""},
    };
    return ports;
}

}  // namespace game
