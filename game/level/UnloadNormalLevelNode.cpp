/*
 * Runs the shared level teardown to its end, then moves the flow on through port 0.
 */
#include "game/level/UnloadNormalLevelNode.h"

namespace game {

engine::Task<void> UnloadNormalLevelNode::UnloadAsync() {
    const LifeToken::Watcher life = Life();
    // The qualified name picks the base version; an unqualified call would be dispatched back to
    // this override and recurse without end.
    co_await UnloadLevelContentBaseNode::UnloadAsync();
    if (life.expired()) {
        co_return;
    }
    ExitProcedure(0);
}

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
