#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Frame times are floats; without some slack a wait of exactly three 0.1 s frames would need a
// fourth frame because 3 * 0.1f falls a hair short of 0.3f.
constexpr double kWaitTolerance = 1e-5;

bool CanRun(const RoutineRunner* owner) {
    return owner != nullptr && !owner->IsDestroying() && owner->GetGameObject().ActiveInHierarchy();
}

double WaitLength(float seconds) {
    // Also turns NaN into "no wait".
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
}

}  // namespace

struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    // Cleared when the runner goes while the routine's body is on the stack.
    RoutineRunner* owner = nullptr;
    Routine::Handle frame;
    // What the routine yielded last. Kept here rather than in the frame, so that a predicate
    // stays alive while it runs even if it stops its own routine.
    Routine::Instruction wait;
    // Seconds left of a timed wait.
    double remaining = 0.0;
    // The frame in which the body last ran; it runs at most once per frame.
    int lastRunFrame = 0;
    // The body is on the stack.
    bool running = false;
    // Stopped while running: ends at its next yield.
    bool stopRequested = false;
    // Finished, thrown or stopped; the frame is gone.
    bool over = false;

    bool IsLive() const { return !over && !stopRequested; }
};

// Counts scheduler calls on the stack, so entries are never dropped under one of them.
class RoutineScheduler::BusyScope {
public:
    explicit BusyScope(RoutineScheduler& scheduler) : scheduler_(scheduler) { ++scheduler_.busy_; }
    ~BusyScope() {
        --scheduler_.busy_;
        scheduler_.CompactIfIdle();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    RoutineScheduler& scheduler_;
};

bool RoutineHandle::IsRunning() const {
    return RoutineScheduler::Instance().IsRunning(*this);
}

RoutineScheduler& RoutineScheduler::Instance() {
    // Never destroyed: runners freed by other static destructors at exit still reach it.
    static RoutineScheduler* const instance = new RoutineScheduler();
    return *instance;
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;

void RoutineScheduler::Update(float deltaTime, float unscaledDeltaTime) {
    if (busy_ > 0) {
        return;
    }
    BusyScope busy(*this);
    updating_ = true;
    endedDuringUpdate_ = false;
    const int frame = Time::FrameCount();
    // Index loops: routines started meanwhile are appended, and skipped because they ran in
    // this frame already.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (!entry.IsLive() || entry.lastRunFrame >= frame) {
            continue;
        }
        if (!CanRun(entry.owner)) {
            End(entry);
            continue;
        }
        if (Poll(entry, deltaTime, unscaledDeltaTime) && entry.IsLive()) {
            Run(entry);
        }
    }
    // A routine that ended during the pass releases its waiters in this frame even when they
    // were visited before it ended.
    while (endedDuringUpdate_) {
        endedDuringUpdate_ = false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& entry = *entries_[i];
            const auto* wait = std::get_if<Routine::WaitRoutine>(&entry.wait);
            if (wait == nullptr || !entry.IsLive() || entry.lastRunFrame >= frame ||
                IsRunning(wait->routine)) {
                continue;
            }
            if (CanRun(entry.owner)) {
                Run(entry);
            } else {
                End(entry);
            }
        }
    }
    updating_ = false;
}

void RoutineScheduler::Shutdown() {
    if (busy_ > 0) {
        Log::Error("RoutineScheduler::Shutdown called from inside a routine; ignored");
        return;
    }
    BusyScope busy(*this);
    // Freeing a frame runs its locals' destructors, which may start or stop routines.
    while (!entries_.empty()) {
        std::vector<std::unique_ptr<Entry>> doomed;
        doomed.swap(entries_);
        for (const auto& entry : doomed) {
            End(*entry);
        }
    }
    hasDeadEntries_ = false;
    endedDuringUpdate_ = false;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle);
    return entry != nullptr && entry->IsLive();
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& entry) { return entry->IsLive(); }));
}

RoutineHandle RoutineScheduler::Start(RoutineRunner& owner, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    if (!CanRun(&owner)) {
        Log::Error("cannot start a routine on '" + owner.GetGameObject().Name() +
                   "': the object is inactive or destroyed");
        return {};
    }
    BusyScope busy(*this);
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->frame = routine.Release();
    Entry& started = *entry;
    const RoutineHandle handle(started.id);
    entries_.push_back(std::move(entry));
    Run(started);
    return handle;
}

void RoutineScheduler::Stop(const RoutineRunner& owner, RoutineHandle handle) {
    Entry* entry = Find(handle);
    if (entry == nullptr || entry->owner != &owner) {
        return;
    }
    BusyScope busy(*this);
    End(*entry);
}

void RoutineScheduler::StopAll(const RoutineRunner& owner) {
    BusyScope busy(*this);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.owner == &owner) {
            End(entry);
        }
    }
}

void RoutineScheduler::Forget(const RoutineRunner& owner) {
    BusyScope busy(*this);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        if (entry.owner == &owner) {
            End(entry);
            entry.owner = nullptr;
        }
    }
}

std::size_t RoutineScheduler::RunningCount(const RoutineRunner& owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(),
        [&owner](const auto& entry) { return entry->owner == &owner && entry->IsLive(); }));
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    if (handle.IsNull()) {
        return nullptr;
    }
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), handle.Id(),
        [](const std::unique_ptr<Entry>& entry, std::uint64_t id) { return entry->id < id; });
    return it != entries_.end() && (*it)->id == handle.Id() ? it->get() : nullptr;
}

void RoutineScheduler::Run(Entry& entry) {
    entry.lastRunFrame = Time::FrameCount();
    entry.running = true;
    entry.frame.resume();
    entry.running = false;

    Routine::promise_type& promise = entry.frame.promise();
    if (promise.error_) {
        ReportException(entry, std::exchange(promise.error_, {}));
        End(entry);
        return;
    }
    if (entry.frame.done() || entry.stopRequested) {
        End(entry);
        return;
    }
    entry.wait = std::move(promise.instruction_);
    if (const auto* wait = std::get_if<Routine::WaitForSeconds>(&entry.wait)) {
        entry.remaining = WaitLength(wait->seconds);
    } else if (const auto* realtime = std::get_if<Routine::WaitForSecondsRealtime>(&entry.wait)) {
        entry.remaining = WaitLength(realtime->seconds);
    }
}

bool RoutineScheduler::Poll(Entry& entry, float deltaTime, float unscaledDeltaTime) {
    if (std::holds_alternative<Routine::WaitForSeconds>(entry.wait)) {
        entry.remaining -= deltaTime;
        return entry.remaining <= kWaitTolerance;
    }
    if (std::holds_alternative<Routine::WaitForSecondsRealtime>(entry.wait)) {
        entry.remaining -= unscaledDeltaTime;
        return entry.remaining <= kWaitTolerance;
    }
    if (auto* until = std::get_if<Routine::WaitUntil>(&entry.wait)) {
        try {
            return until->predicate();
        } catch (...) {
            ReportException(entry, std::current_exception());
            End(entry);
            return false;
        }
    }
    if (const auto* other = std::get_if<Routine::WaitRoutine>(&entry.wait)) {
        return !IsRunning(other->routine);
    }
    return true;  // NextFrame
}

void RoutineScheduler::End(Entry& entry) {
    if (entry.over) {
        return;
    }
    if (entry.running) {
        entry.stopRequested = true;
        return;
    }
    entry.over = true;
    entry.stopRequested = false;
    hasDeadEntries_ = true;
    if (updating_) {
        endedDuringUpdate_ = true;
    }
    std::exchange(entry.frame, {}).destroy();
}

void RoutineScheduler::ReportException(const Entry& entry, std::exception_ptr error) const {
    std::string where = entry.owner != nullptr
                            ? "a routine of '" + entry.owner->GetGameObject().Name() + "'"
                            : std::string("a routine");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("exception in " + where + ": " + e.what());
    } catch (...) {
        Log::Error("unknown exception in " + where);
    }
}

void RoutineScheduler::CompactIfIdle() {
    if (busy_ > 0 || !hasDeadEntries_) {
        return;
    }
    hasDeadEntries_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& entry) { return entry->over; }),
                   entries_.end());
}

}  // namespace engine
