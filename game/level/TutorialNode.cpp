#include "game/level/TutorialNode.h"

namespace game {

const ProcedureGraphNodeAttribute& TutorialNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"新手教程", "新手教程", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> TutorialNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "载入完成", ""},
    };
    return ports;
}

}  // namespace game
