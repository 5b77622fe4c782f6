#include "game/level/LoadNextLevelNode.h"

namespace game {

const ProcedureGraphNodeAttribute& LoadNextLevelNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"载入下一关", "载入下一关", "", true,
                                                           false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> LoadNextLevelNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "完成", ""},
    };
    return ports;
}

}  // namespace game
