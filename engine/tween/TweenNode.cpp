/*
 * Moves a playhead through a tween or a tree of nested sequences. Goto clamps the new position,
 * starts the node once its delay has passed, turns the position into a loop index and a progress
 * within that loop, and calls Render. A sequence's Render calls Goto on its children with local
 * times, so one call on the root drives the whole tree. Children must be placed by Layout before
 * that, which asking a sequence for its duration already brings about. User code may kill the tree
 * along the way, so Alive() is tested again between steps.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

void TweenCallback::Set(std::function<void()> callback) {
    function = std::move(callback);
    // Tells an Invoke in progress that the callback was replaced, so it does not put the old one
    // back.
    ++version;
}

void TweenCallback::Invoke() {
    if (!function) {
        return;
    }
    std::function<void()> running = std::move(function);
    // Empty while the callback runs, so a nested Invoke returns at once instead of recursing.
    function = nullptr;
    const unsigned before = version;
    running();
    if (version == before) {
        function = std::move(running);
    }
}

void TweenCallback::Clear() {
    function = nullptr;
    version = 0;
}

void TweenNode::Recycle() {
    delay = 0.0f;
    loops = 1;
    loopType = LoopType::Restart;
    unscaled = false;
    paused = false;
    id.reset();
    stringId.clear();
    target = nullptr;
    ease = kDefaultEase;
    customEase = nullptr;
    onUpdate.Clear();
    onComplete.Clear();
    slot = 0;
    generation = 0;
    parent = nullptr;
    killed = false;
    stepping = false;
    completeRequested = false;
    laidOut = false;
    position = 0.0;
    started = false;
    atEnd = false;
    cycle = 0;
    cycleProgress = 0.0;
}

double TweenNode::TotalDuration() {
    // Tested first, since a negative loop count would make the sum below meaningless. Otherwise a
    // delay of 0.5 and three loops of 2 seconds give 6.5. On a sequence, CycleDuration() places
    // the children and so freezes their timings.
    if (IsEndless()) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(delay) + CycleDuration() * loops;
}

const TweenNode& TweenNode::Root() const {
    const TweenNode* node = this;
    while (node->parent != nullptr) {
        node = node->parent;
    }
    return *node;
}

TweenNode& TweenNode::Root() {
    TweenNode* node = this;
    while (node->parent != nullptr) {
        node = node->parent;
    }
    return *node;
}

double TweenNode::PassFraction(int cycleIndex, double progress) const {
    // Odd loops of a yoyo run backwards: progress 0.25 in loop 1 shows the content at 0.75.
    const bool backwards = loopType == LoopType::Yoyo && cycleIndex % 2 == 1;
    return backwards ? 1.0 - progress : progress;
}

void TweenNode::RenderPass(int cycleIndex, double from, double to, RenderMode mode) {
    Render(PassFraction(cycleIndex, from), PassFraction(cycleIndex, to), mode);
}

void TweenNode::EnterCycle(int fromCycle, int toCycle, bool silent) {
    // Leaving one loop at its far end and entering the next at its near end: a yoyo turns
    // round in place, a restart snaps back to the beginning without replaying what it skips.
    const bool forward = toCycle > fromCycle;
    const double leaving = PassFraction(fromCycle, forward ? 1.0 : 0.0);
    const double entering = PassFraction(toCycle, forward ? 0.0 : 1.0);
    // Yoyo from loop 0 to 1 leaves at 1 and enters at 1, so nothing is rendered and a callback at
    // the turn fires once. Restart leaves at 1 and enters at 0, and goes on.
    if (leaving == entering) {
        return;
    }
    Render(leaving, entering, RenderMode::Silent);
    // The silent snap fired nothing, so this zero-length move fires the callbacks sitting exactly
    // where the new loop begins.
    if (!silent && Alive()) {
        Render(entering, entering, RenderMode::PlayFromStart);
    }
}

void TweenNode::Goto(double newPosition, bool silent) {
    const double total = TotalDuration();
    newPosition = std::min(newPosition, total);
    if (started && newPosition == position) {
        return;
    }
    position = newPosition;

    const double length = CycleDuration();
    if (!started) {
        // Still inside the delay: the position is stored, but start values are not captured yet.
        if (newPosition < delay) {
            return;
        }
        started = true;
        Start();
        if (!Alive()) {
            return;
        }
        cycle = 0;
        cycleProgress = 0.0;
        if (WalksCycles()) {
            // Later passes leave out their own starting point, so callbacks at time 0 of the first
            // loop have to fire here.
            Render(0.0, 0.0, silent ? RenderMode::Silent : RenderMode::PlayFromStart);
            if (!Alive()) {
                return;
            }
        }
    }

    // Where the playhead lands. The end test compares against the same sum TotalDuration()
    // makes, so landing on the end is exact whatever the delay and lengths are.
    int targetCycle = 0;
    double targetProgress = 0.0;
    const bool end = !IsEndless() && newPosition >= total;
    const double active = newPosition - delay;
    if (end) {
        targetCycle = loops - 1;
        targetProgress = 1.0;
    } else if (active <= 0.0) {
        targetCycle = 0;
        targetProgress = 0.0;
    } else if (length <= 0.0) {
        // An endless loop of no length makes one pass per move.
        targetCycle = cycle + 1;
        targetProgress = 1.0;
    } else {
        // With no delay and a length of 2, position 5 gives 2 full passes and progress 0.5,
        // halfway through the third loop. The cap keeps the conversion to int in range.
        const double passes = std::floor(active / length);
        targetCycle = static_cast<int>(
            std::min(passes, static_cast<double>(std::numeric_limits<int>::max() - 2)));
        targetProgress = std::clamp((active - passes * length) / length, 0.0, 1.0);
        // Rounding in the division can reach the loop count just short of the total. The last loop
        // is then shown complete, but end stays false, so onComplete waits for the real end.
        if (!IsEndless() && targetCycle >= loops) {
            targetCycle = loops - 1;
            targetProgress = 1.0;
        }
    }

    if (WalksCycles()) {
        const RenderMode mode = silent ? RenderMode::Silent : RenderMode::Play;
        if (targetCycle == cycle) {
            RenderPass(cycle, cycleProgress, targetProgress, mode);
        } else if (targetCycle > cycle) {
            // Going from loop 0 at 0.5 to loop 2 at 0.25 renders 0.5 to 1, then all of loop 1,
            // then 0 to 0.25 of loop 2.
            RenderPass(cycle, cycleProgress, 1.0, mode);
            for (int c = cycle + 1; c <= targetCycle && Alive(); ++c) {
                EnterCycle(c - 1, c, silent);
                if (Alive()) {
                    RenderPass(c, 0.0, c == targetCycle ? targetProgress : 1.0, mode);
                }
            }
        } else {
            RenderPass(cycle, cycleProgress, 0.0, mode);
            for (int c = cycle - 1; c >= targetCycle && Alive(); --c) {
                EnterCycle(c + 1, c, silent);
                if (Alive()) {
                    RenderPass(c, 1.0, c == targetCycle ? targetProgress : 0.0, mode);
                }
            }
        }
    } else {
        Render(PassFraction(targetCycle, targetProgress), PassFraction(targetCycle, targetProgress),
               RenderMode::Silent);
    }
    if (!Alive()) {
        return;
    }
    cycle = targetCycle;
    cycleProgress = targetProgress;

    if (!silent) {
        onUpdate.Invoke();
        if (!Alive()) {
            return;
        }
    }
    // Completion fires on arrival only. Moving away from the end clears atEnd, so a child replayed
    // by a looping sequence completes again on the next pass.
    const bool reachedEnd = end && !atEnd;
    atEnd = end;
    if (reachedEnd) {
        // A finished root is over before its callback runs, so the callback sees a dead
        // handle and may start a fresh tween on the same target.
        if (parent == nullptr) {
            killed = true;
        }
        if (!silent) {
            onComplete.Invoke();
        }
    }
}

void SequenceNode::Recycle() {
    TweenNode::Recycle();
    entries_.clear();
    order_.clear();
    length_ = 0.0;
}

void SequenceNode::Reserve(std::size_t entries) {
    entries_.reserve(entries);
    order_.reserve(entries);
}

double SequenceNode::CycleDuration() {
    Layout();
    return length_;
}

void SequenceNode::Layout() {
    if (laidOut) {
        return;
    }
    laidOut = true;
    double cursor = 0.0;
    double lastTweenStart = 0.0;
    for (Entry& entry : entries_) {
        if (entry.child != nullptr && entry.child->IsEndless()) {
            Log::Warning("Tween: an endless tween inside a sequence plays its loop once");
            // Must precede the TotalDuration() call below, or the infinite length would spread to
            // the cursor and every later entry.
            entry.child->loops = 1;
        }
        switch (entry.kind) {
            case EntryKind::Append:
                entry.start = cursor;
                break;
            case EntryKind::Join:
                entry.start = lastTweenStart;
                break;
            case EntryKind::Insert:
            case EntryKind::InsertCallback:
                entry.start = entry.time;
                break;
            case EntryKind::Interval:
                entry.start = cursor;
                cursor += entry.time;
                break;
            case EntryKind::Callback:
                entry.start = cursor;
                break;
        }
        entry.end =
            entry.child != nullptr ? entry.start + entry.child->TotalDuration() : entry.start;
        if (entry.child != nullptr) {
            lastTweenStart = entry.start;
        }
        // Appending 2 s, joining 3 s, waiting 1 s and appending again gives starts of 0, 0, 3 and
        // 4. An insert reaching past the cursor lengthens the sequence, while one that ends
        // earlier leaves it alone.
        cursor = std::max(cursor, entry.end);
    }
    length_ = cursor;

    order_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind != EntryKind::Interval) {
            order_.push_back(i);
        }
    }
    // By start time, entries starting together in the order they were added; the index
    // tie-break keeps that order without std::stable_sort's heap buffer.
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const double startA = entries_[a].start;
        const double startB = entries_[b].start;
        return startA < startB || (startA == startB && a < b);
    });
}

void SequenceNode::Render(double from, double to, RenderMode mode) {
    const double fromTime = from * length_;
    const double toTime = to * length_;
    const bool forward = toTime >= fromTime;
    if (forward) {
        for (std::size_t i = 0; i < order_.size() && Alive(); ++i) {
            RenderEntry(entries_[order_[i]], fromTime, toTime, mode, true);
        }
    } else {
        // Backwards visits the latest entries first, so where two children set the same value, the
        // earlier one has the last word.
        for (std::size_t i = order_.size(); i > 0 && Alive(); --i) {
            RenderEntry(entries_[order_[i - 1]], fromTime, toTime, mode, false);
        }
    }
}

void SequenceNode::RenderEntry(Entry& entry, double from, double to, RenderMode mode,
                               bool forward) {
    if (entry.child != nullptr) {
        // Reaching a child's end must hand it its exact total, not a difference of sums.
        const double local = to >= entry.end ? entry.child->TotalDuration() : to - entry.start;
        entry.child->Goto(local, mode == RenderMode::Silent);
        return;
    }
    if (mode == RenderMode::Silent || !entry.callback) {
        return;
    }
    const double at = entry.start;
    // The starting point is excluded and the landing point included. A callback at 2 fires on the
    // move from 1 to 2, but not again on 2 to 3 or on the way back from 2 to 1.
    const bool crossed = forward ? (at > from && at <= to) : (at >= to && at < from);
    const bool atStart = mode == RenderMode::PlayFromStart && at == from;
    if (crossed || atStart) {
        entry.callback();
    }
}

}  // namespace engine
