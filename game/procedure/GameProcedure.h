#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/procedure/ProcedureFlow.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// The runner of the game-flow graph, an engine object of the start scene. Exactly one node
// runs at a time once the graph has started.
class GameProcedure : public engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -200;

    GameProcedure();
    ~GameProcedure() override;
    int ExecutionOrder() const override { return kExecutionOrder; }

    static GameProcedure* Current() { return current; }
    static ProcedureNodeBase* RunningNode() {
        return current != nullptr ? current->runningNode.get() : nullptr;
    }

    // The graph every runner walks; the game's start-up hands it over before the first runner
    // starts. It outlives the runners: the table is a constant of the game.
    static void SetFlow(ProcedureFlow flow) { flow_ = flow; }
    static const ProcedureFlow& Flow() { return flow_; }

    // True while the running node is a racing node.
    static bool IsRacingNodeRunning() {
        const ProcedureNodeBase* node = RunningNode();
        return node != nullptr && node->IsRacingNode();
    }

    // Creates the entrance node, makes it the running node and enters it. Without a flow there
    // is no entrance: a std::logic_error says so.
    void StartProcedure();
    // Leaves `node` through `flowOutPortId`: a node not in the table changes nothing; an
    // unconnected port raises "流程{0}的{1}号流程切换口,没有连接任何流程" and keeps the node.
    void ChangeProcedure(ProcedureNodeBase* node, std::int32_t flowOutPortId);
    // Makes node the running node and enters it, wherever the graph stands (tests that need
    // the game in a given node).
    void EnterNodeForTests(std::unique_ptr<ProcedureNodeBase> node);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline GameProcedure* current = nullptr;
    static inline ProcedureFlow flow_{};

    std::unique_ptr<ProcedureNodeBase> runningNode;
    // Nodes that were left; their ExitProcedure may still be on the stack, so they are freed
    // on the runner's next update.
    std::vector<std::unique_ptr<ProcedureNodeBase>> retiredNodes_;
};

}  // namespace game
