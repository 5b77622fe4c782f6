#pragma once

#include <cstdint>
#include <span>

#include "game/level/LevelRacingBaseNode.h"
#include "game/procedure/ProcedureGraphAttributes.h"

namespace game {

// A race against opponents, until the player crosses the finish line.
class NormalLevelRacingNode : public LevelRacingBaseNode {
public:
    static constexpr std::int32_t kNodeId = 3;

    NormalLevelRacingNode() { id = kNodeId; }

    ~NormalLevelRacingNode() override;

    // Also listens for the player reaching the finish line; leaving stops listening.
    void OnEnter() override;
    void OnExit() override;

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

private:
    // Stops the race clock (a race that ends before its first touch has none) and leaves
    // through port 0.
    void OnPlayerReachFinishLine(void* sender, framework::GameEventArgs& e);
    void SubscribeFinishLine(bool subscribe);

    bool finishSubscribed_ = false;
};

}  // namespace game
