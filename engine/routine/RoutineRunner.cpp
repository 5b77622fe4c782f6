/*
 * Ties routines to the lifetime of a component: each call goes to the single scheduler with this
 * runner as owner, and the teardown callbacks end what is left.
 */
#include "engine/routine/RoutineRunner.h"

#include <utility>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"

namespace engine {

RoutineRunner::~RoutineRunner() {
    // Unlike StopAll, Forget also clears the owner pointer, because an entry whose body is still
    // on the stack outlives this runner until its next yield.
    RoutineScheduler::Instance().Forget(*this);
}

RoutineHandle RoutineRunner::StartRoutine(Routine routine) {
    return RoutineScheduler::Instance().Start(*this, std::move(routine));
}

void RoutineRunner::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Instance().Stop(*this, handle);
}

void RoutineRunner::StopAllRoutines() {
    RoutineScheduler::Instance().StopAll(*this);
}

std::size_t RoutineRunner::RunningCount() const {
    return RoutineScheduler::Instance().RunningCount(*this);
}

void RoutineRunner::OnDisable() {
    // OnDisable also comes when only this behaviour is switched off; that alone keeps the
    // routines going.
    if (IsDestroying() || !GetGameObject().ActiveInHierarchy()) {
        StopAllRoutines();
    }
}

void RoutineRunner::OnDestroy() {
    StopAllRoutines();
}

}  // namespace engine
