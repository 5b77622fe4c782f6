#include "game/level/UnloadNormalLevelNode.h"

namespace game {

const ProcedureGraphNodeAttribute& UnloadNormalLevelNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{
        "卸载普通关卡内容", "普通关卡/卸载普通关卡内容", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> UnloadNormalLevelNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "卸载完成", ""},
    };
    return ports;
}

}  // namespace game
