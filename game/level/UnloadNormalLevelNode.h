#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/level/UnloadLevelContentBaseNode.h"
#include "game/procedure/ProcedureGraphAttributes.h"

namespace game {

// Takes a finished race level down. Leaves once the common unload is done.
class UnloadNormalLevelNode : public UnloadLevelContentBaseNode {
public:
    static constexpr std::int32_t kNodeId = 5;

    UnloadNormalLevelNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    engine::Task<void> UnloadAsync() override;
};

}  // namespace game
