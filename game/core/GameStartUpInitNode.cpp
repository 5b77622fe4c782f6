/*
 * Supplies the start-up node's graph description and its single exit, port 0. Both are static
 * constants, so the returned reference and span stay valid.
 */
#include "game/core/GameStartUpInitNode.h"

namespace game {

const ProcedureGraphNodeAttribute& GameStartUpInitNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"游戏启动初始化", "游戏启动初始化", "",
                                                           true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> GameStartUpInitNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "载入完成", ""},
    };
    return ports;
}

}  // namespace game
