#pragma once

#include <cstdint>

#include "game/kernel/LifeToken.h"

namespace game {

// One node of the game-flow graph. A node does its work (an asynchronous sequence or a wait
// for an event) and leaves through a numbered out-port; the flow map decides what follows.
class ProcedureNodeBase {
public:
    virtual ~ProcedureNodeBase() = default;

    std::int32_t ID() const { return id; }
    void SetID(std::int32_t value) { id = value; }

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}
    // True for the nodes of a running race, which content streamed in meanwhile asks about
    // (GameProcedure::IsRacingNodeRunning) without knowing the level's node classes.
    virtual bool IsRacingNode() const { return false; }

    // Leaves this node through the given port (see GameProcedure::ChangeProcedure).
    void ExitProcedure(std::int32_t flowOutPortId);
    // Expires when the node is freed. A node's fire-and-forget routine keeps a copy and checks
    // it after each wait, since the graph may have moved on (or shut down) meanwhile.
    LifeToken::Watcher Life() const { return life_.Watch(); }

protected:
    std::int32_t id = 0;

private:
    LifeToken life_;
};

}  // namespace game
