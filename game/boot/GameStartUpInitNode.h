#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// The entrance of the game flow: prepares assets, data, settings and the global systems.
class GameStartUpInitNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 0;

    GameStartUpInitNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    // Starts the start-up chain and returns at once; the chain leaves through port 0. An error
    // in it is reported to GameFailure, and the flow stays here.
    void OnEnter() override;

private:
    engine::Task<> InitOrReportAsync();
    engine::Task<> InitAsync();
};

}  // namespace game
