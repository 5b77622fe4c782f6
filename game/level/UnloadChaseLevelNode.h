#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/level/UnloadLevelContentBaseNode.h"
#include "game/procedure/ProcedureGraphAttributes.h"

namespace game {

// Takes a finished chase level down. Leaves once the common unload is done.
class UnloadChaseLevelNode : public UnloadLevelContentBaseNode {
public:
    static constexpr std::int32_t kNodeId = 12;

    UnloadChaseLevelNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    engine::Task<void> UnloadAsync() override;
};

}  // namespace game
