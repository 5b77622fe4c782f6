#pragma once

#include <memory>

#include "game/procedure/ProcedureFlow.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// The fixed game-flow graph: for each node (class, id), a factory that takes an out-port and
// returns the next node, or null for an unconnected port. Node classes never name their
// successors; this table does.
class ProcedureFlowMap {
public:
    using NodeFactory = ProcedureFlow::NodeFactory;
    using Map = ProcedureFlow::Map;

    static const Map& FlowMap();
    // A new start-up node with id 0; the entrance is not in the table.
    static std::unique_ptr<ProcedureNodeBase> GetEntranceNode();
    // The table and the entrance, as the procedure runner takes them.
    static ProcedureFlow Flow() { return ProcedureFlow{&FlowMap(), &GetEntranceNode}; }
};

}  // namespace game
