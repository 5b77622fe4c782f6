#pragma once

// The tween manager's own bookkeeping behind tween and sequence handles; game code never
// includes this.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// How a move of the playhead shows itself: Play fires sequence callbacks crossed on the way,
// PlayFromStart also fires those sitting exactly at the starting point (a pass beginning),
// Silent only updates values (a restart loop snapping back to its beginning).
enum class RenderMode { Play, PlayFromStart, Silent };

// A user callback that may replace itself while it runs: the running copy is kept aside so the
// replacement is not destroyed under it, and put back only when nothing replaced it.
struct TweenCallback {
    std::function<void()> function;
    unsigned version = 0;

    void Set(std::function<void()> callback);
    void Invoke();
    // Drops the callback (and what it captured) for a node going back to the pool.
    void Clear();
};

class TweenNode {
public:
    virtual ~TweenNode() = default;

    // Settings.
    float delay = 0.0f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    std::optional<int> id;
    std::string stringId;
    const void* target = nullptr;
    Ease ease = kDefaultEase;
    EaseFunction customEase;
    TweenCallback onUpdate;
    TweenCallback onComplete;

    // Manager bookkeeping.
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    TweenNode* parent = nullptr;  // the sequence that drives this node, if any
    bool killed = false;          // roots only: over, freed at the manager's next sweep
    bool stepping = false;        // roots only: a move of this tree is on the stack
    bool completeRequested = false;
    bool laidOut = false;  // sequences: children placed, so timings are frozen

    // Playback state.
    double position = 0.0;  // seconds since play began, delay included
    bool started = false;
    bool atEnd = false;
    int cycle = 0;
    double cycleProgress = 0.0;  // 0..1 through the current loop

    bool IsEndless() const { return loops < 0; }
    virtual bool IsSequence() const { return false; }
    // Which of the manager's pools the node goes back to once it is over.
    virtual TweenKind Kind() const = 0;
    // Back to the settings and state of a fresh node, the user's callbacks dropped, so the
    // manager can hand it out again; buffers keep their capacity.
    virtual void Recycle();
    // Length of one loop.
    virtual double CycleDuration() = 0;
    // Delay plus every loop; infinity when endless.
    double TotalDuration();

    const TweenNode& Root() const;
    TweenNode& Root();
    // False once the tree this node belongs to was killed or completed.
    bool Alive() const { return !Root().killed; }
    // Delay and loops only change before the node starts and before a sequence places it.
    bool TimingFrozen() const {
        return started || laidOut || (parent != nullptr && parent->laidOut);
    }

    // Moves the playhead to `newPosition`, forwards or (inside a yoyo sequence) backwards.
    // Stops early when a callback on the way kills the tree.
    void Goto(double newPosition, bool silent);

protected:
    // Captures start values (tweens) or places children (sequences) at the first move.
    virtual void Start() = 0;
    // Shows the content at pass fraction `to` (0..1 of one forward pass), coming from `from`.
    virtual void Render(double from, double to, RenderMode mode) = 0;
    // Value tweens only need their final state; sequences must visit every pass on the way so
    // their callbacks and children see each loop.
    virtual bool WalksCycles() const = 0;

private:
    double PassFraction(int cycleIndex, double progress) const;
    void RenderPass(int cycleIndex, double from, double to, RenderMode mode);
    void EnterCycle(int fromCycle, int toCycle, bool silent);
};

template <class T>
struct ValueTweenKind;
template <>
struct ValueTweenKind<float> {
    static constexpr TweenKind kKind = TweenKind::Float;
};
template <>
struct ValueTweenKind<glm::vec3> {
    static constexpr TweenKind kKind = TweenKind::Vector3;
};
template <>
struct ValueTweenKind<glm::vec4> {
    static constexpr TweenKind kKind = TweenKind::Vector4;
};

template <class T>
class ValueTween final : public TweenNode {
public:
    static constexpr TweenKind kKind = ValueTweenKind<T>::kKind;

    // A pooled node, set up by Init before it is handed out.
    ValueTween() = default;
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue,
               float duration) {
        Init(std::move(getter), std::move(setter), endValue, duration);
    }

    void Init(std::function<T()> getter, std::function<void(T)> setter, T endValue,
              float duration) {
        getter_ = std::move(getter);
        setter_ = std::move(setter);
        end_ = endValue;
        duration_ = duration > 0.0f ? duration : 0.0f;
    }

    TweenKind Kind() const override { return kKind; }
    void Recycle() override {
        TweenNode::Recycle();
        getter_ = nullptr;
        setter_ = nullptr;
        start_ = T{};
        end_ = T{};
        duration_ = 0.0;
    }

    double CycleDuration() override { return duration_; }

protected:
    void Start() override { start_ = getter_(); }

    void Render(double /*from*/, double to, RenderMode /*mode*/) override {
        // The ends are set as given rather than computed, so the last frame is bitwise exact.
        if (to <= 0.0) {
            setter_(start_);
        } else if (to >= 1.0) {
            setter_(end_);
        } else {
            const float t = static_cast<float>(to);
            const float eased = customEase ? customEase(t) : EvaluateEase(ease, t);
            setter_(start_ + (end_ - start_) * eased);
        }
    }

    bool WalksCycles() const override { return false; }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_{};
    double duration_ = 0.0;
};

class SequenceNode final : public TweenNode {
public:
    enum class EntryKind { Append, Join, Insert, Interval, Callback, InsertCallback };

    struct Entry {
        EntryKind kind = EntryKind::Append;
        TweenNode* child = nullptr;
        double time = 0.0;  // interval length, or the position given to Insert
        std::function<void()> callback;
        // Placement, filled in when the sequence starts.
        double start = 0.0;
        double end = 0.0;
    };

    bool IsSequence() const override { return true; }
    TweenKind Kind() const override { return TweenKind::Sequence; }
    void Recycle() override;
    double CycleDuration() override;

    // Room for `entries` entries, so building a sequence that size does not reach the heap.
    void Reserve(std::size_t entries);
    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& Entries() const { return entries_; }

protected:
    void Start() override { Layout(); }
    void Render(double from, double to, RenderMode mode) override;
    bool WalksCycles() const override { return true; }

private:
    void Layout();
    void RenderEntry(Entry& entry, double from, double to, RenderMode mode, bool forward);

    std::vector<Entry> entries_;
    std::vector<std::size_t> order_;  // entries that act, by start time
    double length_ = 0.0;
};

}  // namespace engine
