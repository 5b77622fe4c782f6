#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class RoutineRunner;

// Advances every started routine once per frame, in the order the routines were started. The
// main loop calls Update in its tweens-and-routines phase; routines are started and stopped
// through their RoutineRunner, whose object's life bounds theirs.
//
// A routine started during frame N (in any phase, or inside another routine) first resumes in
// frame N + 1. Routines may start and stop routines, their own included, at any time: stopping
// a routine whose body is running lets it go on to its next yield and ends it there. Main
// thread only.
class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // One step of every routine whose wait is over. Scaled waits count deltaTime, realtime
    // waits unscaledDeltaTime. Routines of a runner that is destroyed or whose object is
    // inactive are stopped instead. A call from inside a routine or a predicate does nothing.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Frees every routine without running any more of it. The scheduler stays usable. Called
    // by the main loop on the way out and between tests, never from inside a routine.
    void Shutdown();

    bool IsRunning(RoutineHandle handle) const;
    // Routines started and not over yet, across all runners.
    std::size_t RunningCount() const;

private:
    friend class RoutineRunner;
    struct Entry;

    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(RoutineRunner& owner, Routine routine);
    // Only routines started on owner are stopped; anything else is ignored.
    void Stop(const RoutineRunner& owner, RoutineHandle handle);
    void StopAll(const RoutineRunner& owner);
    // The runner is being freed: nothing may refer to it afterwards.
    void Forget(const RoutineRunner& owner);
    std::size_t RunningCount(const RoutineRunner& owner) const;

    Entry* Find(RoutineHandle handle) const;
    void Run(Entry& entry);
    // Whether the entry's wait is over; counts the frame's time towards timed waits.
    bool Poll(Entry& entry, float deltaTime, float unscaledDeltaTime);
    void End(Entry& entry);
    void ReportException(const Entry& entry, std::exception_ptr error) const;
    void CompactIfIdle();

    class BusyScope;

    // In start order, which is also ascending id order. Entries are boxed so that a routine
    // may start others (growing the vector) while its own entry is in use.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    // Scheduler calls on the stack; dead entries are only dropped when it is back to 0.
    int busy_ = 0;
    bool updating_ = false;
    bool endedDuringUpdate_ = false;
    bool hasDeadEntries_ = false;
};

}  // namespace engine
