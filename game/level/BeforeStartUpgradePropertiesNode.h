#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace framework {
class GameEventArgs;
}

namespace game {

class HomeForm;

// Offers the Boost, Damage and Bonus upgrades before a level starts. Before the level that
// introduces upgrades it only opens the control screen and goes on. From that level on it
// shows the home screen with the upgrade cards (on exactly that level, first the guide that
// has the player buy one Boost), and the first touch of the road slides the home screen out
// and goes on.
class BeforeStartUpgradePropertiesNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 7;

    BeforeStartUpgradePropertiesNode() { id = kNodeId; }
    ~BeforeStartUpgradePropertiesNode() override;

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    void OnEnter() override;
    // Fixes this level's boost duration from the upgrade levels as they are now.
    void OnExit() override;

    // Whether the first touch of the road would start the level now.
    bool WaitingForTouch() const { return touchSubscribed_; }

private:
    engine::Task<void> LoadAsync();
    engine::Task<void> StartAsync();
    void OnPlayerTouchDown(void* sender, framework::GameEventArgs& e);
    void SubscribeTouch(bool subscribe);

    HomeForm* homeForm_ = nullptr;
    bool touchSubscribed_ = false;
};

}  // namespace game
