#include "game/level/LevelFirstLoadNode.h"

namespace game {

const ProcedureGraphNodeAttribute& LevelFirstLoadNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"第一次进入关卡载入",
                                                           "第一次进入关卡载入", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> LevelFirstLoadNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "载入完成", ""},
    };
    return ports;
}

}  // namespace game
