/*
 * Passes a node's exit request to the current runner; with no runner it is dropped.
 */
#include "game/procedure/ProcedureNodeBase.h"

#include "game/procedure/GameProcedure.h"

namespace game {

void ProcedureNodeBase::ExitProcedure(std::int32_t flowOutPortId) {
    if (GameProcedure* runner = GameProcedure::Current()) {
        runner->ChangeProcedure(this, flowOutPortId);
    }
}

}  // namespace game
