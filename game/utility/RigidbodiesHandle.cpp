#include "game/utility/RigidbodiesHandle.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {
namespace {

// The live objects among ids, found in one pass over the world; a missing id maps to null.
std::unordered_map<std::uint64_t, engine::GameObject*> FindLiveObjects(
    const std::vector<std::uint64_t>& bodyIds, const std::vector<std::uint64_t>& parentIds) {
    std::unordered_map<std::uint64_t, engine::GameObject*> live;
    for (const std::vector<std::uint64_t>* ids : {&bodyIds, &parentIds}) {
        for (std::uint64_t id : *ids) {
            if (id != 0) {
                live.emplace(id, nullptr);
            }
        }
    }
    if (live.empty()) {
        return live;
    }
    for (const std::unique_ptr<engine::GameObject>& object : engine::World::Instance().Objects()) {
        const auto it = live.find(object->InstanceId());
        if (it != live.end() && !object->IsDestroying()) {
            it->second = object.get();
        }
    }
    return live;
}

// Whether the component is still one of the object's own and not on its way out.
bool StillAttached(const engine::GameObject& object, const engine::Rigidbody* rigidbody) {
    const auto& components = object.Components();
    return std::any_of(components.begin(), components.end(), [rigidbody](const auto& component) {
        return component.get() == rigidbody && !component->IsDestroying();
    });
}

}  // namespace

void RigidbodiesHandle::RecordRigidbodies(std::span<engine::Rigidbody* const> content) {
    rigidbodies_.assign(content.begin(), content.end());
    originPositions_.clear();
    originRotations_.clear();
    originLocalScales_.clear();
    originParents_.clear();
    rigidbodyObjectIds_.clear();
    originParentObjectIds_.clear();
    for (engine::Rigidbody* rigidbody : rigidbodies_) {
        if (rigidbody == nullptr) {
            originPositions_.emplace_back(0.0f);
            originRotations_.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
            originLocalScales_.emplace_back(1.0f);
            originParents_.push_back(nullptr);
            rigidbodyObjectIds_.push_back(0);
            originParentObjectIds_.push_back(0);
            continue;
        }
        const engine::Transform& transform = rigidbody->GetTransform();
        engine::Transform* parent = transform.Parent();
        originPositions_.push_back(transform.LocalPosition());
        originRotations_.push_back(transform.LocalRotation());
        originLocalScales_.push_back(transform.LocalScale());
        originParents_.push_back(parent);
        rigidbodyObjectIds_.push_back(rigidbody->GetGameObject().InstanceId());
        originParentObjectIds_.push_back(parent != nullptr ? parent->GetGameObject().InstanceId()
                                                           : 0);
    }
}

void RigidbodiesHandle::ResetRigidbodies(const ResetCallback& resetCallback) {
    const auto live = FindLiveObjects(rigidbodyObjectIds_, originParentObjectIds_);
    for (std::size_t i = 0; i < rigidbodies_.size(); ++i) {
        const auto body = live.find(rigidbodyObjectIds_[i]);
        if (body == live.end() || body->second == nullptr ||
            !StillAttached(*body->second, rigidbodies_[i])) {
            continue;
        }
        engine::Rigidbody& rigidbody = *rigidbodies_[i];
        engine::Transform* parent = nullptr;
        if (const auto it = live.find(originParentObjectIds_[i]);
            it != live.end() && it->second != nullptr) {
            parent = originParents_[i];
        }
        engine::Transform& transform = rigidbody.GetTransform();
        transform.SetParent(parent, false);
        transform.SetLocalPositionAndRotation(originPositions_[i], originRotations_[i]);
        transform.SetLocalScale(originLocalScales_[i]);
        rigidbody.SetVelocity(engine::Vector3(0.0f));
        rigidbody.SetAngularVelocity(engine::Vector3(0.0f));
        rigidbody.Sleep();
        if (resetCallback) {
            resetCallback(rigidbody);
        }
    }
}

}  // namespace game
