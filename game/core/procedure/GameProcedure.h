#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/core/procedure/ProcedureNodeBase.h"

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

    // Creates the entrance node, makes it the running node and enters it.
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

    std::unique_ptr<ProcedureNodeBase> runningNode;
    // Nodes that were left; their ExitProcedure may still be on the stack, so they are freed
    // on the runner's next update.
    std::vector<std::unique_ptr<ProcedureNodeBase>> retiredNodes_;
};

}  // namespace game
