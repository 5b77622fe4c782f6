#pragma once

#include <cstddef>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// The behaviour routines run on. Its routines live as long as its object is active: making the
// object (or a parent) inactive, or destroying the object or this component, stops all of them,
// and they do not come back when the object is made active again. Disabling only this
// behaviour leaves them running, so a runner can be switched off for its Update without
// cutting its routines short.
//
// Subclasses that override OnDisable or OnDestroy must call the runner's versions.
class RoutineRunner : public Behaviour {
public:
    RoutineRunner() = default;
    ~RoutineRunner() override;

    // Runs the routine's body right away up to its first yield, then once per frame from the
    // next frame on. Returns the routine's handle, which may already read as not running when
    // the body ended before yielding. An invalid routine gives the null handle; so does an
    // inactive or destroyed object, with an error in the log, and the body never runs.
    RoutineHandle StartRoutine(Routine routine);
    // Ends a routine started on this runner; null handles, routines that are over and routines
    // of other runners are ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Routines started on this runner and not over yet.
    std::size_t RunningCount() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
