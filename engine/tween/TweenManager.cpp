/*
 * Keeps tween nodes in numbered slots, moves the top-level ones forward each frame and recycles
 * those that are over. User callbacks can re-enter it almost anywhere, so killing only marks a
 * node, and the sweep that releases nodes runs only while the `busy_` counter is zero. A node goes
 * from a pool to a slot, is stepped until it is killed, then is released, stripped of its captured
 * state and put back in its pool. Each release raises the slot's generation, which is what makes
 * old handles stop resolving.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/tween/TweenNode.h"

namespace engine {

TweenManager& TweenManager::Instance() {
    static TweenManager instance;
    return instance;
}

// Reserves room up front so that the lists and pools need not grow until more than 128 entries are
// in use, then fills the pools: 32 float tweens, 8 of each vector kind and 8 sequences.
TweenManager::TweenManager() {
    slots_.reserve(kReservedSlots);
    freeSlots_.reserve(kReservedSlots);
    roots_.reserve(kReservedSlots);
    released_.reserve(kReservedSlots);
    for (auto& pool : pools_) {
        pool.reserve(kReservedSlots);
    }
    for (std::size_t i = 0; i < kPrefilledValueTweens; ++i) {
        pools_[static_cast<std::size_t>(TweenKind::Float)].push_back(
            std::make_unique<ValueTween<float>>());
    }
    for (std::size_t i = 0; i < kPrefilledVectorTweens; ++i) {
        pools_[static_cast<std::size_t>(TweenKind::Vector3)].push_back(
            std::make_unique<ValueTween<glm::vec3>>());
        pools_[static_cast<std::size_t>(TweenKind::Vector4)].push_back(
            std::make_unique<ValueTween<glm::vec4>>());
    }
    for (std::size_t i = 0; i < kPrefilledSequences; ++i) {
        auto sequence = std::make_unique<SequenceNode>();
        sequence->Reserve(kPrefilledSequenceEntries);
        pools_[static_cast<std::size_t>(TweenKind::Sequence)].push_back(std::move(sequence));
    }
}

TweenManager::~TweenManager() {
    // Callbacks captured by tweens may reach for the manager while they are destroyed.
    ++busy_;
    // With `busy_` raised, a kill made by such a callback does not start a sweep. Moving the slots
    // into a local first leaves `slots_` empty, so handles used during the teardown resolve to
    // nullptr instead of reaching a half-destroyed node.
    roots_.clear();
    freeSlots_.clear();
    released_.clear();
    std::vector<Slot> slots = std::move(slots_);
    slots_.clear();
    slots.clear();
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // A callback that calls Update from within an update must not advance the tweens a second
    // time.
    if (updating_) {
        return;
    }
    // Clears out nodes killed or nested since the last sweep. When Update is called from a
    // callback of a tween being completed, `busy_` is not zero and the outer call sweeps later.
    if (busy_ == 0) {
        Sweep();
    }
    updating_ = true;
    ++busy_;
    // Negative time steps count as zero, so a frame cannot run tweens backwards.
    const float scaled = std::max(deltaTime, 0.0f);
    const float unscaled = std::max(unscaledDeltaTime, 0.0f);
    // Tweens made during this pass are appended behind `count` and wait for the next frame.
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by index each time because callbacks may add tweens and make both vectors
        // reallocate. The node itself stays put, as its slot only holds a pointer to it.
        TweenNode* node = slots_[roots_[i]].node.get();
        // `stepping` is set here when a callback of a tween being completed outside an update
        // calls Update; moving that tween again would re-enter its own step.
        if (node == nullptr || node->killed || node->parent != nullptr || node->paused ||
            node->stepping) {
            continue;
        }
        Step(*node, node->position + (node->unscaled ? unscaled : scaled));
    }
    --busy_;
    updating_ = false;
    if (busy_ == 0) {
        Sweep();
    }
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const TweenNode&) { return true; }, complete);
}

int TweenManager::Kill(int id, bool complete) {
    return KillWhere([id](const TweenNode& node) { return node.id == id; }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return KillWhere(
        [id](const TweenNode& node) { return !node.stringId.empty() && node.stringId == id; },
        complete);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Without this, nullptr would match tweens that have no target.
    if (target == nullptr) {
        return 0;
    }
    return KillWhere([target](const TweenNode& node) { return node.target == target; }, complete);
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(roots_.begin(), roots_.end(), [this](std::uint32_t index) {
            const TweenNode* node = slots_[index].node.get();
            // A nested child stays in `roots_` until the next sweep, so it has to be filtered out
            // here.
            return node != nullptr && !node->killed && node->parent == nullptr;
        }));
}

TweenNode& TweenManager::Add(std::unique_ptr<TweenNode> node) {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        // Takes the most recently freed slot. Its generation was raised on release, so handles to
        // the former tween do not match the new one.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    node->slot = index;
    node->generation = slot.generation;
    slot.node = std::move(node);
    roots_.push_back(index);
    return *slot.node;
}

std::unique_ptr<TweenNode> TweenManager::TakePooled(TweenKind kind) {
    auto& pool = pools_[static_cast<std::size_t>(kind)];
    if (pool.empty()) {
        return nullptr;
    }
    std::unique_ptr<TweenNode> node = std::move(pool.back());
    pool.pop_back();
    return node;
}

TweenNode* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) const {
    // Slots start at generation 1 and skip 0 when they wrap, so a default handle with generation 0
    // fails here even if slot 0 is in use.
    if (index >= slots_.size() || slots_[index].generation != generation) {
        return nullptr;
    }
    TweenNode* node = slots_[index].node.get();
    return node != nullptr && node->Alive() ? node : nullptr;
}

bool TweenManager::KillRoot(TweenNode& root, bool complete) {
    // Also false when completion is already pending, so that bulk kills do not count the same
    // tween twice.
    if (root.killed || root.completeRequested) {
        return false;
    }
    if (!complete) {
        root.killed = true;
    } else if (root.stepping) {
        // Its own callback asked; finish once the current move has unwound.
        root.completeRequested = true;
    } else {
        Finish(root);
    }
    // Outside any tween call the sweep happens right away, so `root` may already be back in its
    // pool when this returns and must not be used afterwards.
    if (busy_ == 0) {
        Sweep();
    }
    return true;
}

int TweenManager::KillWhere(const std::function<bool(const TweenNode&)>& match, bool complete) {
    // Holds off the sweep inside KillRoot, which would otherwise erase entries from `roots_`
    // during this loop.
    ++busy_;
    int killed = 0;
    // Tweens that OnComplete callbacks start are appended past `count`, so KillAll(true) leaves
    // them running.
    const std::size_t count = roots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenNode* node = slots_[roots_[i]].node.get();
        if (node == nullptr || node->killed || node->parent != nullptr || !match(*node)) {
            continue;
        }
        if (KillRoot(*node, complete)) {
            ++killed;
        }
    }
    --busy_;
    if (busy_ == 0) {
        Sweep();
    }
    return killed;
}

// Moves one top-level node. Callers do the sweeping once their own use of the node is over.
void TweenManager::Step(TweenNode& root, double position) {
    ++busy_;
    root.stepping = true;
    root.Goto(position, false);
    root.stepping = false;
    // Serves a Complete that arrived during the move. A plain Kill that came after it wins, since
    // `killed` is checked as well.
    if (root.completeRequested && !root.killed) {
        root.completeRequested = false;
        Finish(root);
    }
    --busy_;
}

void TweenManager::Finish(TweenNode& root) {
    if (root.IsEndless()) {
        // Play out to the end of a forward pass, so an endless tween still lands on its end.
        const int current = root.started ? root.cycle : 0;
        const bool backwards = root.loopType == LoopType::Yoyo && current % 2 == 1;
        // `loops` counts whole passes. A yoyo in cycle 2 runs forward and gets 3 loops; in cycle 3
        // it runs back and gets 5, so that its last pass, cycle 4, runs forward again. This must
        // be set before TotalDuration is read.
        root.loops = current + (backwards ? 2 : 1);
    }
    Step(root, root.TotalDuration());
    // A callback may have cut the jump short; the tween is over either way.
    root.killed = true;
}

// Must run only with `busy_` at zero, as it erases from `roots_` and empties slots that callers up
// the stack may be using.
void TweenManager::Sweep() {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                                [&](std::uint32_t index) {
                                    TweenNode* node = slots_[index].node.get();
                                    // The slot is already empty when a sequence earlier in the
                                    // list was released in this same pass and took this child with
                                    // it.
                                    if (node == nullptr || node->parent != nullptr) {
                                        return true;
                                    }
                                    if (node->killed) {
                                        Release(*node);
                                        return true;
                                    }
                                    return false;
                                }),
                 roots_.end());
    if (released_.empty()) {
        return;
    }
    // Dropping captured state may run user code that kills or creates tweens; the nodes only
    // go back to their pools once all of it has run.
    ++busy_;
    for (std::unique_ptr<TweenNode>& node : released_) {
        node->Recycle();
    }
    --busy_;
    for (std::unique_ptr<TweenNode>& node : released_) {
        pools_[static_cast<std::size_t>(node->Kind())].push_back(std::move(node));
    }
    released_.clear();
}

// Empties the slot of a node and, for a sequence, those of its children at any depth. Children go
// first, while the sequence's entries are still there to find them.
void TweenManager::Release(TweenNode& node) {
    if (node.IsSequence()) {
        for (const SequenceNode::Entry& entry : static_cast<SequenceNode&>(node).Entries()) {
            if (entry.child != nullptr) {
                Release(*entry.child);
            }
        }
    }
    Slot& slot = slots_[node.slot];
    ++slot.generation;
    // Skips 0 on wrap-around, because default handles carry that generation and would come alive.
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    freeSlots_.push_back(node.slot);
    // The node outlives its slot here, so its captured state is dropped only after the pass over
    // `roots_` has ended.
    released_.push_back(std::move(slot.node));
}

}  // namespace engine
