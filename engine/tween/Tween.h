#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenNode;

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs back; an even count ends on the start value
};

// A handle on a tween or sequence. It is a plain value, safe to keep after the tween has
// completed or been killed: from then on IsActive() is false and every call is a no-op, even
// once the manager has reused the tween's storage.
//
// A tween placed in a sequence belongs to the sequence: it stays active while the sequence
// lives, and Kill, Complete, Pause and Play on it are ignored (control the sequence).
class TweenHandleBase {
public:
    TweenHandleBase() = default;

    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay counts as playing).
    bool IsPlaying() const;
    // complete = true jumps to the end value and fires OnComplete first; an endless tween ends
    // at the end of its current forward pass.
    void Kill(bool complete = false) const;
    // Same as Kill(true).
    void Complete() const;

protected:
    TweenHandleBase(std::uint32_t index, std::uint32_t generation)
        : index_(index), generation_(generation) {}

    TweenNode* Node() const;
    // Top-level node only; nullptr for tweens nested in a sequence.
    TweenNode* RootNode() const;

    void ApplyLoops(int loops, LoopType type) const;
    void ApplyUpdate(bool unscaled) const;
    void ApplyId(int id) const;
    void ApplyId(std::string id) const;
    void ApplyTarget(const void* target) const;
    void ApplyDelay(float seconds) const;
    void ApplyOnComplete(std::function<void()> callback) const;
    void ApplyOnUpdate(std::function<void()> callback) const;
    void ApplyPaused(bool paused) const;

private:
    friend class SequenceHandle;

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // never a live generation, so a default handle is dead
};

// The fluent settings shared by tweens and sequences.
template <class Self>
class TweenOptions : public TweenHandleBase {
public:
    // loops = -1 loops forever (and never completes by itself). Loops and delay take effect
    // only before the tween starts and, for a nested tween, before its sequence starts.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        ApplyLoops(loops, type);
        return Me();
    }
    // true: advance by unscaled time, keeping pace during slow motion and pauses.
    Self& SetUpdate(bool unscaled) {
        ApplyUpdate(unscaled);
        return Me();
    }
    Self& SetId(int id) {
        ApplyId(id);
        return Me();
    }
    Self& SetId(std::string id) {
        ApplyId(std::move(id));
        return Me();
    }
    Self& SetTarget(const void* target) {
        ApplyTarget(target);
        return Me();
    }
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    // Runs after the final value is set. By then the handle is no longer active, so the
    // callback may start a new tween on the same target.
    Self& OnComplete(std::function<void()> callback) {
        ApplyOnComplete(std::move(callback));
        return Me();
    }
    // Runs after each step's value is set.
    Self& OnUpdate(std::function<void()> callback) {
        ApplyOnUpdate(std::move(callback));
        return Me();
    }
    Self& Pause() {
        ApplyPaused(true);
        return Me();
    }
    Self& Play() {
        ApplyPaused(false);
        return Me();
    }

protected:
    TweenOptions() = default;
    TweenOptions(std::uint32_t index, std::uint32_t generation)
        : TweenHandleBase(index, generation) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class TweenHandle : public TweenOptions<TweenHandle> {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    // A custom shape mapping progress 0..1 to eased progress; the tween still starts and ends
    // exactly on its start and end values whatever the function returns there.
    TweenHandle& SetEase(EaseFunction ease);

private:
    friend class Tweens;
    TweenHandle(std::uint32_t index, std::uint32_t generation) : TweenOptions(index, generation) {}
};

// A timeline of tweens, gaps and callbacks that plays as one tween. Children are placed when
// the sequence starts, so build it before its first update; anything added later is ignored.
// A nested tween captures its start value when the sequence reaches it. Callbacks fire when
// the playhead crosses them, in either direction of a yoyo.
class SequenceHandle : public TweenOptions<SequenceHandle> {
public:
    SequenceHandle() = default;

    // Each child must be fresh: created this frame (not yet updated) and not in a sequence.
    // A sequence may be nested in another one.
    // Starts the child when everything added so far has finished.
    SequenceHandle& Append(const TweenHandleBase& tween);
    // Starts the child together with the previously added child.
    SequenceHandle& Join(const TweenHandleBase& tween);
    // Starts the child at `time` seconds into the sequence.
    SequenceHandle& Insert(float time, const TweenHandleBase& tween);
    SequenceHandle& AppendInterval(float seconds);
    // Fires when everything added so far has finished.
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float time, std::function<void()> callback);

private:
    friend class Tweens;
    SequenceHandle(std::uint32_t index, std::uint32_t generation)
        : TweenOptions(index, generation) {}
};

// Creates tweens. A tween reads its start value from the getter when it starts (its first
// update after the delay, or when its sequence reaches it), so one created now and started
// later picks up the value current at that moment. Tweens use Ease::OutQuad unless set.
// Getter and setter must both be set (std::invalid_argument otherwise).
class Tweens {
public:
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter,
                          float endValue, float duration);
    static TweenHandle To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          glm::vec3 endValue, float duration);
    // Colours as (r, g, b, a).
    static TweenHandle To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                          glm::vec4 endValue, float duration);

    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter,
                          Color endValue, float duration) {
        return ToColor<Color>(std::move(getter), std::move(setter), endValue, duration);
    }

    // Any colour type with float fields r, g, b, a and a constructor C(r, g, b, a), tweened as
    // an (r, g, b, a) vector.
    template <class C>
    static TweenHandle ToColor(std::type_identity_t<std::function<C()>> getter,
                               std::type_identity_t<std::function<void(C)>> setter, C endValue,
                               float duration);

    static SequenceHandle Sequence();

private:
    Tweens() = delete;
    // A value tween from the manager's pool when it has one, a new one otherwise.
    template <class T>
    static TweenHandle Make(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                            float duration);
    static TweenHandle Adopt(std::unique_ptr<TweenNode> tween);
};

template <class C>
TweenHandle Tweens::ToColor(std::type_identity_t<std::function<C()>> getter,
                            std::type_identity_t<std::function<void(C)>> setter, C endValue,
                            float duration) {
    std::function<glm::vec4()> vectorGetter;
    std::function<void(glm::vec4)> vectorSetter;
    if (getter) {
        vectorGetter = [getter = std::move(getter)] {
            const C c = getter();
            return glm::vec4(c.r, c.g, c.b, c.a);
        };
    }
    if (setter) {
        vectorSetter = [setter = std::move(setter)](glm::vec4 v) { setter(C(v.x, v.y, v.z, v.w)); };
    }
    return To(std::move(vectorGetter), std::move(vectorSetter),
              glm::vec4(endValue.r, endValue.g, endValue.b, endValue.a), duration);
}

}  // namespace engine
