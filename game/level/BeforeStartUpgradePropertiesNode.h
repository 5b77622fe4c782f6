#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// Offers the Boost, Damage and Bonus upgrades before a level starts. Before the level that
// introduces upgrades it only opens the control screen and goes on.
class BeforeStartUpgradePropertiesNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 7;

    BeforeStartUpgradePropertiesNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    void OnEnter() override;
    // Fixes this level's boost duration from the upgrade levels as they are now.
    void OnExit() override;

private:
    engine::Task<void> LoadAsync();
};

}  // namespace game
