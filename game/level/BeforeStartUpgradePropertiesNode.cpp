#include "game/level/BeforeStartUpgradePropertiesNode.h"

namespace game {

const ProcedureGraphNodeAttribute& BeforeStartUpgradePropertiesNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{
        "关卡属性升级", "关卡属性升级", "提升氮气时间、碰撞伤害、金币奖励的等级", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> BeforeStartUpgradePropertiesNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "属性升级完成", ""},
    };
    return ports;
}

}  // namespace game
