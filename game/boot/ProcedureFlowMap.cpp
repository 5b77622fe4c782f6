/*
 * Holds the game flow as a table: the key is a node's class and id, the value a factory that turns
 * an out-port into a new next node. The flow runs from start-up through the first level load to
 * the tutorial and then loops: upgrades, waiting, a normal or chase race, its evaluation, its
 * unload, the next level, and the tutorial again.
 */
#include "game/boot/ProcedureFlowMap.h"

#include <initializer_list>
#include <utility>

#include "game/boot/GameStartUpInitNode.h"
#include "game/level/BeforeStartUpgradePropertiesNode.h"
#include "game/level/ChaseLevelEvaluationNode.h"
#include "game/level/ChaseLevelRacingNode.h"
#include "game/level/LevelFirstLoadNode.h"
#include "game/level/LevelWaitingStartNode.h"
#include "game/level/LoadNextLevelNode.h"
#include "game/level/NormalLevelEvaluationNode.h"
#include "game/level/NormalLevelRacingNode.h"
#include "game/level/TutorialNode.h"
#include "game/level/UnloadChaseLevelNode.h"
#include "game/level/UnloadNormalLevelNode.h"

namespace game {
namespace {

using Factory = std::unique_ptr<ProcedureNodeBase> (*)();

// Has one plain signature for every node class, so its address fits the Factory pointer in the
// table.
template <typename T>
std::unique_ptr<ProcedureNodeBase> Make() {
    auto node = std::make_unique<T>();
    // The id is half of the table key, so it has to be the same kNodeId that Row puts into
    // FlowMapKey.
    node->SetID(T::kNodeId);
    return node;
}

// One row of the flow table: the node (class, id) and what each connected port leads to.
template <typename From>
std::pair<FlowMapKey, ProcedureFlowMap::NodeFactory> Row(
    std::initializer_list<std::pair<std::int32_t, Factory>> ports) {
    // An initializer_list does not own its elements, and they are gone once the table is built.
    // The lambda therefore captures a vector copy.
    std::vector<std::pair<std::int32_t, Factory>> table(ports);
    return {FlowMapKey{typeid(From), From::kNodeId},
            [table](std::int32_t port) -> std::unique_ptr<ProcedureNodeBase> {
                for (const auto& [p, make] : table) {
                    if (p == port) {
                        return make();
                    }
                }
                return nullptr;
            }};
}

}  // namespace

const ProcedureFlowMap::Map& ProcedureFlowMap::FlowMap() {
    // The ports of LevelWaitingStartNode show the rule: 0 makes the normal race, 1 the chase race,
    // and 2 would match no pair and give null.
    static const Map map = {
        Row<GameStartUpInitNode>({{0, &Make<LevelFirstLoadNode>}}),
        Row<LevelFirstLoadNode>({{0, &Make<TutorialNode>}}),
        Row<TutorialNode>({{0, &Make<BeforeStartUpgradePropertiesNode>}}),
        Row<BeforeStartUpgradePropertiesNode>({{0, &Make<LevelWaitingStartNode>}}),
        Row<LevelWaitingStartNode>(
            {{0, &Make<NormalLevelRacingNode>}, {1, &Make<ChaseLevelRacingNode>}}),
        Row<NormalLevelRacingNode>({{0, &Make<NormalLevelEvaluationNode>}}),
        Row<NormalLevelEvaluationNode>({{0, &Make<UnloadNormalLevelNode>}}),
        Row<UnloadNormalLevelNode>({{0, &Make<LoadNextLevelNode>}}),
        Row<ChaseLevelRacingNode>({{0, &Make<ChaseLevelEvaluationNode>}}),
        Row<ChaseLevelEvaluationNode>({{0, &Make<UnloadChaseLevelNode>}}),
        Row<UnloadChaseLevelNode>({{0, &Make<LoadNextLevelNode>}}),
        Row<LoadNextLevelNode>({{0, &Make<TutorialNode>}}),
    };
    return map;
}

// No port in the table leads back to start-up, so this node needs a factory of its own.
std::unique_ptr<ProcedureNodeBase> ProcedureFlowMap::GetEntranceNode() {
    return Make<GameStartUpInitNode>();
}

}  // namespace game
