#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class TweenNode;

// The node types the manager keeps pools of.
enum class TweenKind { Float, Vector3, Vector4, Sequence };
inline constexpr std::size_t kTweenKindCount = 4;

// Owns every running tween and sequence and advances them once per frame. Tweens are made
// through Tweens and controlled through their handles; the manager itself only advances them
// and kills them in bulk. A tween that is over goes back to a pool of its kind, callbacks
// dropped, and the next tween of that kind reuses it, so a steady game does not reach the heap
// for its tweens; the pools start filled for the tweens a level runs at once.
//
// Callbacks, getters and setters may kill any tween (their own included) or create new ones at
// any time: killed tweens stop at once but are only freed between updates, and tweens created
// during an update first move on the next one.
class TweenManager {
public:
    static TweenManager& Instance();

    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Called once per frame by the main loop. Scaled tweens move by deltaTime (and so stand
    // still at time scale 0); tweens set to unscaled move by unscaledDeltaTime.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Each returns how many tweens or sequences it killed. complete = true first jumps each to
    // its end value and fires its OnComplete; complete = false leaves values where they are and
    // fires nothing. Tweens nested in a sequence are not matched on their own.
    int KillAll(bool complete = false);
    int Kill(int id, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);

    // Live top-level tweens and sequences (tweens nested in a sequence are not counted).
    std::size_t ActiveCount() const;

private:
    friend class TweenHandleBase;
    friend class SequenceHandle;
    friend class Tweens;

    TweenManager();

    struct Slot {
        std::unique_ptr<TweenNode> node;
        std::uint32_t generation = 1;
    };

    // Nodes and slots made ready at start-up, so the first tweens of a level reuse them too
    // (nodes per kind; slots for tweens and sequences alive at once, nested ones included).
    static constexpr std::size_t kPrefilledValueTweens = 32;
    static constexpr std::size_t kPrefilledVectorTweens = 8;
    static constexpr std::size_t kPrefilledSequences = 8;
    // Entries a pooled sequence has room for from the start.
    static constexpr std::size_t kPrefilledSequenceEntries = 8;
    static constexpr std::size_t kReservedSlots = 128;

    TweenNode& Add(std::unique_ptr<TweenNode> node);
    // A recycled node of that kind, or nullptr when its pool is empty.
    std::unique_ptr<TweenNode> TakePooled(TweenKind kind);
    // The node behind a handle, or nullptr once its tree is over or its slot was reused.
    TweenNode* Resolve(std::uint32_t index, std::uint32_t generation) const;
    // Kills one top-level node; false if it was already over.
    bool KillRoot(TweenNode& root, bool complete);
    int KillWhere(const std::function<bool(const TweenNode&)>& match, bool complete);
    void Step(TweenNode& root, double position);
    void Finish(TweenNode& root);
    // Frees what was killed, unless a tween call is on the stack.
    void Sweep();
    void Release(TweenNode& node);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> roots_;  // top-level nodes in creation order
    // Nodes freed by the sweep under way, recycled before they return to their pools.
    std::vector<std::unique_ptr<TweenNode>> released_;
    std::array<std::vector<std::unique_ptr<TweenNode>>, kTweenKindCount> pools_;
    int busy_ = 0;
    bool updating_ = false;
};

}  // namespace engine
