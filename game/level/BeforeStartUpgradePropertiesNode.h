#pragma once

#include <cstdint>
#include <span>

#include "game/core/procedure/ProcedureGraphAttributes.h"
#include "game/core/procedure/ProcedureNodeBase.h"

namespace game {

// Offers the Boost, Damage and Bonus upgrades before a level starts.
class BeforeStartUpgradePropertiesNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 7;

    BeforeStartUpgradePropertiesNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();
};

}  // namespace game
