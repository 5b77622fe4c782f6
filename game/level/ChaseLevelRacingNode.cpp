#include "game/level/ChaseLevelRacingNode.h"

namespace game {

const ProcedureGraphNodeAttribute& ChaseLevelRacingNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{
        "追击关卡进行中", "追击关卡/追击关卡进行中", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> ChaseLevelRacingNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "击毁所有目标车辆", ""},
    };
    return ports;
}

}  // namespace game
