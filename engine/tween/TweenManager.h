#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class TweenNode;

// Owns every running tween and sequence and advances them once per frame. Tweens are made
// through Tweens and controlled through their handles; the manager itself only advances them
// and kills them in bulk.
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

    TweenNode& Add(std::unique_ptr<TweenNode> node);
    // The node behind a handle, or nullptr once its tree is over or its slot was reused.
    TweenNode* Resolve(std::uint32_t index, std::uint32_t generation) const;
    // Kills one top-level node; false if it was already over.
    bool KillRoot(TweenNode& root, bool complete);
    int KillWhere(const std::function<bool(const TweenNode&)>& match, bool complete);
    void Step(TweenNode& root, double position);
    void Finish(TweenNode& root);
    // Frees what was killed, unless a tween call is on the stack.
    void Sweep();
    void Release(TweenNode& node, std::vector<std::unique_ptr<TweenNode>>& released);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> roots_;  // top-level nodes in creation order
    int busy_ = 0;
    bool updating_ = false;
};

}  // namespace engine
