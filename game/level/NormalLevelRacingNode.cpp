#include "game/level/NormalLevelRacingNode.h"

namespace game {

const ProcedureGraphNodeAttribute& NormalLevelRacingNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{
        "普通关卡进行中", "普通关卡/普通关卡进行中", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> NormalLevelRacingNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "玩家到达终点", ""},
    };
    return ports;
}

}  // namespace game
