#include "engine/animation/Animator.h"

#include <algorithm>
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
    GoEmpty();
}

void Animator::Play(std::string_view stateName) {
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
    BindClip(*clip);
    clip_ = clip;
    currentStateName_ = std::string(stateName);
    time_ = 0.0f;
    Sample();
}

bool Animator::IsPlaying() const {
    return clip_ != nullptr && (clip_->loop || (time_ >= 0.0f && time_ < clip_->length));
}

float Animator::NormalizedTime() const {
    if (clip_ == nullptr) {
        return 0.0f;
    }
    return clip_->length > 0.0f ? time_ / clip_->length : 1.0f;
}

void Animator::Update() {
    if (clip_ == nullptr) {
        return;
    }
    time_ += (useUnscaledTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed_;
    Sample();
}

void Animator::BindClip(const AnimationClip& clip) {
    clip.Validate();
    targets_.clear();
    const Transform& root = GetTransform();
    std::vector<std::string> missing;
    for (const AnimationCurveBinding& binding : clip.curves) {
        auto it = std::find_if(targets_.begin(), targets_.end(),
                               [&](const Target& t) { return t.path == binding.path; });
        if (it == targets_.end()) {
            Transform* transform = root.Find(binding.path);
            if (transform == nullptr) {
                // One warning per path, however many of its channels the clip drives.
                if (std::find(missing.begin(), missing.end(), binding.path) != missing.end()) {
                    continue;
                }
                missing.push_back(binding.path);
                Log::Warning("Animator on '" + GetGameObject().Name() + "': clip '" + clip.name +
                             "' animates missing child '" + binding.path + "'");
                continue;
            }
            RememberPose(binding.path, *transform);
            Target target;
            target.path = binding.path;
            target.startEuler = transform->LocalEulerAngles();
            targets_.push_back(std::move(target));
            it = targets_.end() - 1;
        }
        const TransformProperty property = *ParseTransformProperty(binding.property);
        it->curves.emplace_back(property, &binding.curve);
        switch (property) {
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

void Animator::RememberPose(const std::string& path, const Transform& transform) {
    const bool known = std::any_of(originalPoses_.begin(), originalPoses_.end(),
                                   [&](const Pose& p) { return p.path == path; });
    if (!known) {
        originalPoses_.push_back(
            {path, transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()});
    }
}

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
    if (length > 0.0f) {
        t = clip_->loop ? Mathf::Repeat(time_, length) : Mathf::Clamp(time_, 0.0f, length);
    }
    const Transform& root = GetTransform();
    for (const Target& target : targets_) {
        Transform* transform = root.Find(target.path);
        if (transform == nullptr) {
            continue;
        }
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

void Animator::GoEmpty() {
    clip_ = nullptr;
    targets_.clear();
    currentStateName_ = std::string(kEmptyState);
    time_ = 0.0f;
}

}  // namespace engine
