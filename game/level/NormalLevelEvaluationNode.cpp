#include "game/level/NormalLevelEvaluationNode.h"

namespace game {

const ProcedureGraphNodeAttribute& NormalLevelEvaluationNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"普通关卡结算", "普通关卡/普通关卡结算",
                                                           "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> NormalLevelEvaluationNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "结算完成", ""},
    };
    return ports;
}

}  // namespace game
