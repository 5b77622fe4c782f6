/*
 * Turns the calls made on tween handles into changes on the nodes the manager owns, and creates
 * those nodes. A handle holds only a slot index and a generation, so its calls look the node up
 * through the manager first and do nothing when it is gone. New tweens and sequences come from the
 * manager's pools when possible, are handed back to the manager to own, and are returned as
 * handles. Sequence calls only record entries in order, so they must come before the sequence is
 * laid out, just as loops and delay must be set before timing freezes.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

namespace engine {
namespace {

using EntryKind = SequenceNode::EntryKind;

// A sequence still open for new entries, or nullptr.
SequenceNode* OpenSequence(TweenNode* node) {
    // A dead handle arrives here as nullptr and is passed over in silence, in keeping with handle
    // calls being no-ops once the tween is over.
    if (node == nullptr || !node->IsSequence() || node->laidOut) {
        if (node != nullptr) {
            Log::Warning("Tween: a sequence cannot take new entries once it has started");
        }
        return nullptr;
    }
    // The cast relies on the IsSequence check above.
    return static_cast<SequenceNode*>(node);
}

// Shared by Append, Join and Insert. The sequence gets a raw pointer only: the child stays owned
// by its own manager slot and is released along with the sequence.
void AddChild(TweenNode* node, TweenNode* child, EntryKind kind, float time) {
    SequenceNode* sequence = OpenSequence(node);
    if (sequence == nullptr) {
        return;
    }
    // Walks from the sequence up to its outermost parent. If B already sits in A, adding A to B
    // meets A on the second step; the parent check below would miss this, since A itself has no
    // parent, and the resulting loop would make parent walks endless.
    bool nestsItself = false;
    for (const TweenNode* up = sequence; up != nullptr; up = up->parent) {
        nestsItself = nestsItself || up == child;
    }
    if (child == nullptr || child->parent != nullptr || child->started || nestsItself) {
        Log::Warning("Tween: only a fresh tween that is in no sequence can be added to a sequence");
        return;
    }
    // From here on the manager's update and bulk kills skip the child, and its next sweep drops it
    // from the list of top-level nodes.
    child->parent = sequence;
    SequenceNode::Entry entry;
    entry.kind = kind;
    entry.child = child;
    // Negative times are raised to the start of the sequence, so Insert(-2, tween) is recorded at
    // 0.
    entry.time = std::max(time, 0.0f);
    sequence->Add(std::move(entry));
}

// Records an entry without a child. Intervals use it too, with an empty callback and their length
// in `time`.
void AddCallback(TweenNode* node, EntryKind kind, float time, std::function<void()> callback) {
    SequenceNode* sequence = OpenSequence(node);
    if (sequence == nullptr) {
        return;
    }
    SequenceNode::Entry entry;
    entry.kind = kind;
    entry.time = std::max(time, 0.0f);
    entry.callback = std::move(callback);
    sequence->Add(std::move(entry));
}

}  // namespace

bool TweenHandleBase::IsActive() const {
    return Node() != nullptr;
}

// The paused flag is read from the outermost node because ApplyPaused sets it only there; a nested
// tween therefore reports the state of the sequence it plays in.
bool TweenHandleBase::IsPlaying() const {
    const TweenNode* node = Node();
    return node != nullptr && !node->Root().paused;
}

void TweenHandleBase::Kill(bool complete) const {
    // RootNode gives nullptr for a nested tween, which is how Kill and Complete on one come to be
    // ignored.
    if (TweenNode* root = RootNode()) {
        TweenManager::Instance().KillRoot(*root, complete);
    }
}

void TweenHandleBase::Complete() const {
    Kill(true);
}

// Use the pointer within the current call only: the node may be recycled for another tween later,
// and only the generation check can tell the two apart.
TweenNode* TweenHandleBase::Node() const {
    return TweenManager::Instance().Resolve(index_, generation_);
}

TweenNode* TweenHandleBase::RootNode() const {
    TweenNode* node = Node();
    return node != nullptr && node->parent == nullptr ? node : nullptr;
}

void TweenHandleBase::ApplyLoops(int loops, LoopType type) const {
    TweenNode* node = Node();
    if (node == nullptr || node->TimingFrozen()) {
        return;
    }
    // Negative counts become -1 for endless and 0 becomes a single pass: -5 gives -1, 0 gives 1
    // and 3 stays 3.
    node->loops = loops < 0 ? -1 : std::max(loops, 1);
    node->loopType = type;
}

// The manager picks the clock by this flag on top-level nodes only, so for a nested tween the
// outermost sequence's setting decides how far it moves per frame.
void TweenHandleBase::ApplyUpdate(bool unscaled) const {
    if (TweenNode* node = Node()) {
        node->unscaled = unscaled;
    }
}

void TweenHandleBase::ApplyId(int id) const {
    if (TweenNode* node = Node()) {
        node->id = id;
    }
}

// Number and string ids live in separate fields, so setting one leaves the other in force and a
// tween can be killed by either.
void TweenHandleBase::ApplyId(std::string id) const {
    if (TweenNode* node = Node()) {
        node->stringId = std::move(id);
    }
}

void TweenHandleBase::ApplyTarget(const void* target) const {
    if (TweenNode* node = Node()) {
        // Kept as an address for KillTarget to compare with.
        node->target = target;
    }
}

void TweenHandleBase::ApplyDelay(float seconds) const {
    TweenNode* node = Node();
    if (node == nullptr || node->TimingFrozen()) {
        return;
    }
    node->delay = std::max(seconds, 0.0f);
}

void TweenHandleBase::ApplyOnComplete(std::function<void()> callback) const {
    if (TweenNode* node = Node()) {
        node->onComplete.Set(std::move(callback));
    }
}

void TweenHandleBase::ApplyOnUpdate(std::function<void()> callback) const {
    if (TweenNode* node = Node()) {
        node->onUpdate.Set(std::move(callback));
    }
}

void TweenHandleBase::ApplyPaused(bool paused) const {
    if (TweenNode* root = RootNode()) {
        root->paused = paused;
    }
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenNode* node = Node()) {
        node->ease = ease;
        // Drops a custom shape set earlier, so that the last SetEase call decides.
        node->customEase = nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(EaseFunction ease) {
    if (TweenNode* node = Node()) {
        node->customEase = std::move(ease);
    }
    return *this;
}

// Append and Join pass a time of 0 because their place follows from the order of entries; Insert
// and InsertCallback carry a time of their own.
SequenceHandle& SequenceHandle::Append(const TweenHandleBase& tween) {
    AddChild(Node(), tween.Node(), EntryKind::Append, 0.0f);
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandleBase& tween) {
    AddChild(Node(), tween.Node(), EntryKind::Join, 0.0f);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandleBase& tween) {
    AddChild(Node(), tween.Node(), EntryKind::Insert, time);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    AddCallback(Node(), EntryKind::Interval, seconds, nullptr);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    AddCallback(Node(), EntryKind::Callback, 0.0f, std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
    AddCallback(Node(), EntryKind::InsertCallback, time, std::move(callback));
    return *this;
}

// Common path of the To overloads. T selects the node type and, through kKind, the pool to draw
// from.
template <class T>
TweenHandle Tweens::Make(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                         float duration) {
    // Checked before a node is taken, so a throw leaves the pool as it was.
    if (!getter || !setter) {
        throw std::invalid_argument("Tweens::To needs both a getter and a setter");
    }
    std::unique_ptr<TweenNode> node = TweenManager::Instance().TakePooled(ValueTween<T>::kKind);
    if (node == nullptr) {
        return Adopt(std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), endValue,
                                                     duration));
    }
    // A pooled node has been recycled and needs Init to receive its new getter, setter, end value
    // and duration. The cast holds because nodes return to the pool of their own kind.
    static_cast<ValueTween<T>&>(*node).Init(std::move(getter), std::move(setter), endValue,
                                            duration);
    return Adopt(std::move(node));
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 endValue, float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle Tweens::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                       glm::vec4 endValue, float duration) {
    return Make(std::move(getter), std::move(setter), endValue, duration);
}

// Add assigns the slot and generation, so the handle can only be built after it.
TweenHandle Tweens::Adopt(std::unique_ptr<TweenNode> tween) {
    const TweenNode& node = TweenManager::Instance().Add(std::move(tween));
    return TweenHandle(node.slot, node.generation);
}

// Starts out as a top-level node like any other; adding it to another sequence later is what nests
// it.
SequenceHandle Tweens::Sequence() {
    TweenManager& manager = TweenManager::Instance();
    std::unique_ptr<TweenNode> sequence = manager.TakePooled(TweenKind::Sequence);
    if (sequence == nullptr) {
        sequence = std::make_unique<SequenceNode>();
    }
    const TweenNode& node = manager.Add(std::move(sequence));
    return SequenceHandle(node.slot, node.generation);
}

}  // namespace engine
