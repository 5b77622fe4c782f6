/*
 * Awaits the shared level teardown and then leaves the node through port 0, the single out-port
 * declared here.
 */
#include "game/level/UnloadChaseLevelNode.h"

namespace game {

engine::Task<void> UnloadChaseLevelNode::UnloadAsync() {
    const LifeToken::Watcher life = Life();
    co_await UnloadLevelContentBaseNode::UnloadAsync();
    // The base version returns normally even when it stopped early, so life is checked again
    // before ExitProcedure uses this node.
    if (life.expired()) {
        co_return;
    }
    ExitProcedure(0);
}

const ProcedureGraphNodeAttribute& UnloadChaseLevelNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{
        "卸载追击关卡内容", "追击关卡/卸载追击关卡内容", "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> UnloadChaseLevelNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "完成", ""},
    };
    return ports;
}

}  // namespace game
