#include "game/level/LevelWaitingStartNode.h"

namespace game {

const ProcedureGraphNodeAttribute& LevelWaitingStartNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"关卡开始", "关卡开始",
                                                           "直接开始本局游戏", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> LevelWaitingStartNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "普通关卡开始", ""},
        {1, "追击关卡开始", ""},
    };
    return ports;
}

}  // namespace game
