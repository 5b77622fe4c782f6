#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "game/procedure/ProcedureNodeBase.h"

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

// A game-flow graph as the runner walks it: for each node (class, id), a factory that takes
// an out-port and returns the next node, or null for an unconnected port; and the factory of
// the entrance node, which is not in the table. The runner knows no node class; the game's
// composition root hands it the graph.
struct ProcedureFlow {
    using NodeFactory = std::function<std::unique_ptr<ProcedureNodeBase>(std::int32_t port)>;
    using Map = std::unordered_map<FlowMapKey, NodeFactory, FlowMapKeyComparer, FlowMapKeyComparer>;
    using EntranceFactory = std::unique_ptr<ProcedureNodeBase> (*)();

    const Map* map = nullptr;
    EntranceFactory entrance = nullptr;
};

}  // namespace game
