/*
 * Ties the finish-line event to the lifetime of the racing node: entering subscribes, and exit or
 * destruction unsubscribes. A single flag records the subscription, so repeated calls are
 * harmless. The event itself stops the race clock and leaves the node.
 */
#include "game/level/NormalLevelRacingNode.h"

#include "framework/event/EventComponent.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/level/LevelTimerSystem.h"

namespace game {

NormalLevelRacingNode::~NormalLevelRacingNode() {
    // Covers a node destroyed without OnExit, whose handler would otherwise stay in the hub bound
    // to freed memory. After a normal exit the flag is already false and this changes nothing.
    SubscribeFinishLine(false);
}

void NormalLevelRacingNode::OnEnter() {
    LevelRacingBaseNode::OnEnter();
    SubscribeFinishLine(true);
}

void NormalLevelRacingNode::OnExit() {
    SubscribeFinishLine(false);
    LevelRacingBaseNode::OnExit();
}

void NormalLevelRacingNode::SubscribeFinishLine(bool subscribe) {
    // The hub handle is cleared when the hub goes, so a node freed at shutdown finds none.
    framework::EventComponent* hub = Framework::EventComponent();
    if (subscribe == finishSubscribed_ || hub == nullptr) {
        // With a hub present the flag keeps its value. Without one it becomes false even when
        // subscribing, so a later attempt is not mistaken for a repeat.
        finishSubscribed_ = subscribe && hub != nullptr;
        return;
    }
    using Handler = framework::EventComponent::Handler;
    // Rebuilt on each call from the same method and object, so the one used to unsubscribe matches
    // the one subscribed.
    const auto handler = Handler::Create<&NormalLevelRacingNode::OnPlayerReachFinishLine>(this);
    const int id = OnPlayerReachFinishLineEventArgs::UniqueId();
    if (subscribe) {
        hub->Subscribe(id, handler);
    } else if (hub->Check(id, handler)) {
        hub->Unsubscribe(id, handler);
    }
    finishSubscribed_ = subscribe;
}

void NormalLevelRacingNode::OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e) {
    if (LevelTimerSystem* timer = LevelTimerSystem::Get()) {
        // Stopped before leaving, so the race time is fixed at the moment of crossing.
        timer->StopWatch();
    }
    ExitProcedure(0);
}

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
