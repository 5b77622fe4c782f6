#include "game/procedure/ProcedureLaunch.h"

#include <stdexcept>

#include "engine/async/Task.h"
#include "game/procedure/GameProcedure.h"

namespace game {
namespace {

// No wait inside, so the graph's first node is entered within the launch state's enter call;
// an error there reaches the unobserved-error handler like any other flow error.
engine::Task<> StartGraph() {
    GameProcedure* runner = GameProcedure::Current();
    if (runner == nullptr) {
        throw std::logic_error("no GameProcedure object exists to start the game flow");
    }
    runner->StartProcedure();
    co_return;
}

}  // namespace

void ProcedureLaunch::OnEnter(framework::ProcedureComponent& owner) {
    GameProcedureBase::OnEnter(owner);
    StartGraph().Forget();
}

}  // namespace game
