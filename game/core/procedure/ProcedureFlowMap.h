#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "game/core/procedure/ProcedureNodeBase.h"

namespace game {

struct FlowMapKey {
    std::type_index nodeType;
    std::int32_t nodeId;
};

// Keys are equal when both class and id are; the hash mixes them as (class hash * 397) ^ id.
struct FlowMapKeyComparer {
    std::size_t operator()(const FlowMapKey& key) const {
        return (key.nodeType.hash_code() * 397) ^ static_cast<std::size_t>(key.nodeId);
    }
    bool operator()(const FlowMapKey& a, const FlowMapKey& b) const {
        return a.nodeType == b.nodeType && a.nodeId == b.nodeId;
    }
};

// The fixed game-flow graph: for each node (class, id), a factory that takes an out-port and
// returns the next node, or null for an unconnected port. Node classes never name their
// successors; this table does.
class ProcedureFlowMap {
public:
    using NodeFactory = std::function<std::unique_ptr<ProcedureNodeBase>(std::int32_t port)>;
    using Map = std::unordered_map<FlowMapKey, NodeFactory, FlowMapKeyComparer, FlowMapKeyComparer>;

    static const Map& FlowMap();
    // A new start-up node with id 0; the entrance is not in the table.
    static std::unique_ptr<ProcedureNodeBase> GetEntranceNode();
};

}  // namespace game
