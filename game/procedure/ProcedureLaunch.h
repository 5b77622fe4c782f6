#pragma once

#include "game/procedure/GameProcedureBase.h"

namespace game {

// The framework's one and entrance state; its only job is to start the game-flow graph.
class ProcedureLaunch : public GameProcedureBase {
public:
    void OnEnter(framework::ProcedureComponent& owner) override;
};

}  // namespace game
