/*
 * Passes a node's exit to the current GameProcedure; with no runner the call does nothing.
 */
#include "game/core/procedure/ProcedureNodeBase.h"

#include "game/core/procedure/GameProcedure.h"

namespace game {

void ProcedureNodeBase::ExitProcedure(std::int32_t flowOutPortId) {
    if (GameProcedure* runner = GameProcedure::Current()) {
        runner->ChangeProcedure(this, flowOutPortId);
    }
}

}  // namespace game
