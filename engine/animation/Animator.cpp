/*
 * Plays clips by evaluating their curves at a running time and writing the results to transforms
 * found by path. Play validates the clip, groups its curves into one target per path, records the
 * original pose of each transform it finds, restarts the time and samples the first frame; Update
 * advances the time and samples again. Sample needs clip_ to be set and reads only the first
 * targetCount_ targets. Playing Empty restores the recorded poses, while changing the controller
 * does not.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void Animator::SetController(const AnimatorController* controller) {
    controller_ = controller;
    // The old clip is dropped before PrepareStorage overwrites the targets, which would no longer
    // match it. Recorded poses survive, so a later Empty also undoes what the previous
    // controller's clips moved.
    GoEmpty();
    PrepareStorage();
}

void Animator::PrepareStorage() {
    if (controller_ == nullptr) {
        return;
    }
    // Binding each clip once leaves every target with room for the longest path and the most
    // curves any clip gives it; std::string and std::vector never give capacity back.
    std::size_t paths = 0;
    std::size_t longestName = currentStateName_.size();
    for (const auto& [name, clip] : controller_->states) {
        BuildTargets(clip);
        // Paths are summed over the clips without merging, so this is an upper bound: clips with 2
        // and 3 paths reserve room for 5 more poses even if they share some.
        paths += targetCount_;
        longestName = std::max(longestName, name.size());
    }
    // The targets still hold the last clip's curves; a zero count marks them unused while their
    // buffers remain.
    targetCount_ = 0;
    originalPoses_.reserve(originalPoses_.size() + paths);
    currentStateName_.reserve(longestName);
}

void Animator::Play(std::string_view stateName) {
    // Tested before the lookup, so Empty works without a controller and hides any controller state
    // of that name.
    if (stateName == kEmptyState) {
        RestorePoses();
        GoEmpty();
        return;
    }
    const AnimationClip* clip = controller_ != nullptr ? controller_->FindClip(stateName) : nullptr;
    if (clip == nullptr) {
        Log::Warning("Animator on '" + GetGameObject().Name() + "' has no state '" +
                     std::string(stateName) + "'");
        return;
    }
    // Binding comes before the playback fields change, and it validates before touching the
    // targets, so a clip with an unknown property throws while the current one plays on
    // undisturbed.
    BindClip(*clip);
    clip_ = clip;
    currentStateName_.assign(stateName);
    time_ = 0.0f;
    Sample();
}

bool Animator::IsPlaying() const {
    // A negative speed can take the time below zero, where a one-shot clip no longer counts as
    // playing.
    return clip_ != nullptr && (clip_->loop || (time_ >= 0.0f && time_ < clip_->length));
}

float Animator::NormalizedTime() const {
    if (clip_ == nullptr) {
        return 0.0f;
    }
    // A clip without a positive length counts as finished from the start, which also avoids
    // dividing by zero.
    return clip_->length > 0.0f ? time_ / clip_->length : 1.0f;
}

void Animator::Update() {
    if (clip_ == nullptr) {
        return;
    }
    // The time is neither wrapped nor clamped here, which lets NormalizedTime count loops: 2.5
    // seconds into a 2 second clip gives 1.25.
    time_ += (useUnscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed_;
    Sample();
}

void Animator::BuildTargets(const AnimationClip& clip) {
    targetCount_ = 0;
    for (const AnimationCurveBinding& binding : clip.curves) {
        const std::optional<TransformProperty> property = ParseTransformProperty(binding.property);
        if (!property) {
            continue;
        }
        const auto used = targets_.begin() + static_cast<std::ptrdiff_t>(targetCount_);
        // Only entries in use are searched; those beyond still carry paths from earlier clips and
        // could match wrongly.
        auto it = std::find_if(targets_.begin(), used,
                               [&](const Target& t) { return t.path == binding.path; });
        if (it == used) {
            if (targetCount_ == targets_.size()) {
                targets_.emplace_back();
            }
            Target& target = targets_[targetCount_++];
            target.path.assign(binding.path);
            target.curves.clear();
            target.startEuler = Vector3(0.0f);
            target.position = false;
            target.rotation = false;
            target.scale = false;
            target.bound = false;
            // Adding a target may have reallocated the vector and invalidated the iterator, so it
            // is taken afresh.
            it = targets_.begin() + static_cast<std::ptrdiff_t>(targetCount_ - 1);
        }
        // This points into the clip's own curve list, so the clip must stay in place and unchanged
        // while bound.
        it->curves.emplace_back(*property, &binding.curve);
        switch (*property) {
            case TransformProperty::LocalPositionX:
            case TransformProperty::LocalPositionY:
            case TransformProperty::LocalPositionZ:
                it->position = true;
                break;
            case TransformProperty::LocalEulerAnglesX:
            case TransformProperty::LocalEulerAnglesY:
            case TransformProperty::LocalEulerAnglesZ:
                it->rotation = true;
                break;
            case TransformProperty::LocalScaleX:
            case TransformProperty::LocalScaleY:
            case TransformProperty::LocalScaleZ:
                it->scale = true;
                break;
        }
    }
}

void Animator::BindClip(const AnimationClip& clip) {
    clip.Validate();
    BuildTargets(clip);
    const Transform& root = GetTransform();
    // Targets are one per path in the order the clip first names them, so each missing child
    // warns once however many of its channels the clip drives.
    for (std::size_t i = 0; i < targetCount_; ++i) {
        Target& target = targets_[i];
        Transform* transform = root.Find(target.path);
        if (transform == nullptr) {
            Log::Warning("Animator on '" + GetGameObject().Name() + "': clip '" + clip.name +
                         "' animates missing child '" + target.path + "'");
            continue;
        }
        // The pose has to be recorded before Play samples the clip, or Empty would return to an
        // animated pose.
        RememberPose(target.path, *transform);
        target.startEuler = transform->LocalEulerAngles();
        target.bound = true;
    }
}

// The first pose recorded for a path stays, because by a later play the transform may hold values
// written by a clip.
void Animator::RememberPose(const std::string& path, const Transform& transform) {
    const bool known = std::any_of(originalPoses_.begin(), originalPoses_.end(),
                                   [&](const Pose& p) { return p.path == path; });
    if (!known) {
        originalPoses_.push_back(
            {path, transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()});
    }
}

// The list is kept afterwards, so replaying a clip does not record new poses and Empty keeps
// leading back to the same ones.
void Animator::RestorePoses() {
    const Transform& root = GetTransform();
    // Backwards, so that if two paths name one transform its earliest pose is the one kept.
    for (auto it = originalPoses_.rbegin(); it != originalPoses_.rend(); ++it) {
        if (Transform* transform = root.Find(it->path)) {
            transform->SetLocalPosition(it->localPosition);
            transform->SetLocalRotation(it->localRotation);
            transform->SetLocalScale(it->localScale);
        }
    }
}

void Animator::Sample() {
    const float length = std::max(0.0f, clip_->length);
    float t = 0.0f;
    // At 2.5 seconds into a 2 second clip, a looping clip samples at 0.5 and a one-shot clip at 2.
    // A length of zero samples at 0 and skips Repeat.
    if (length > 0.0f) {
        t = clip_->loop ? Mathf::Repeat(time_, length) : Mathf::Clamp(time_, 0.0f, length);
    }
    const Transform& root = GetTransform();
    for (std::size_t i = 0; i < targetCount_; ++i) {
        const Target& target = targets_[i];
        Transform* transform = target.bound ? root.Find(target.path) : nullptr;
        if (transform == nullptr) {
            continue;
        }
        // Position and scale start from the present values, so a clip with only localPosition.x
        // writes y and z back unchanged.
        Vector3 position = transform->LocalPosition();
        Vector3 euler = target.startEuler;
        Vector3 scale = transform->LocalScale();
        for (const auto& [property, curve] : target.curves) {
            const float value = curve->Evaluate(t);
            switch (property) {
                case TransformProperty::LocalPositionX:
                    position.x = value;
                    break;
                case TransformProperty::LocalPositionY:
                    position.y = value;
                    break;
                case TransformProperty::LocalPositionZ:
                    position.z = value;
                    break;
                case TransformProperty::LocalEulerAnglesX:
                    euler.x = value;
                    break;
                case TransformProperty::LocalEulerAnglesY:
                    euler.y = value;
                    break;
                case TransformProperty::LocalEulerAnglesZ:
                    euler.z = value;
                    break;
                case TransformProperty::LocalScaleX:
                    scale.x = value;
                    break;
                case TransformProperty::LocalScaleY:
                    scale.y = value;
                    break;
                case TransformProperty::LocalScaleZ:
                    scale.z = value;
                    break;
            }
        }
        if (target.position) {
            transform->SetLocalPosition(position);
        }
        if (target.rotation) {
            transform->SetLocalEulerAngles(euler);
        }
        if (target.scale) {
            transform->SetLocalScale(scale);
        }
    }
}

// Leaves the transforms as they are; Play calls RestorePoses first when the pose should go back.
void Animator::GoEmpty() {
    clip_ = nullptr;
    targetCount_ = 0;
    currentStateName_.assign(kEmptyState);
    time_ = 0.0f;
}

}  // namespace engine
