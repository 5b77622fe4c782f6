/*
 * Keeps a tree of poses in which the local position, rotation and scale are stored and the world
 * pose is a cache derived from them. Local setters write their values and call MarkDirty, which
 * flags the whole subtree; world reads go through UpdateWorld, which asks the parent for its pose
 * first. World setters convert their argument into the parent's space and hand it to the local
 * setters. A parent link and the parent's child list must stay in agreement.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <limits>

#include "engine/math/Quat.h"
#include "engine/scene/GameObject.h"

namespace engine {

Transform::~Transform() {
    // The owner tears the hierarchy down children first; this only guards stray links.
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Transform* child : children_) {
        child->parent_ = nullptr;
    }
}

// Recurses even when the flag is already set: the version must grow with each change so that other
// systems notice it, while the flag only says the cache is stale. The cost rises with the size of
// the subtree.
void Transform::MarkDirty() {
    worldDirty_ = true;
    ++worldVersion_;
    for (Transform* child : children_) {
        child->MarkDirty();
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) {
        return;
    }
    // Scale is applied first, then rotation, then translation. With position (1, 0, 0), scale 2
    // and no rotation, the local point (1, 0, 0) ends at (3, 0, 0) in the parent's space.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                            glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_ != nullptr) {
        // Reading the parent refreshes its cache first, so a read on a deep node climbs to the
        // nearest clean ancestor and fills the caches on the way back down.
        localToWorld_ = parent_->LocalToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->Rotation() * localRotation_);
        lossyScale_ = parent_->LossyScale() * localScale_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    worldDirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return Quat::ToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Quat::Euler(degrees));
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    UpdateWorld();
    return glm::vec3(localToWorld_[3]);
}

void Transform::SetPosition(const glm::vec3& position) {
    // The parent's full inverse matrix is used, scale included: under an unrotated parent at x =
    // 10 with scale 2, the world x 16 becomes local x 3.
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent * local, so the local part is the parent's inverse times the wanted
    // rotation. The order matters, as quaternion products do not commute.
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return Quat::ToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Quat::Euler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    if (parent_ != nullptr) {
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(position),
                                    glm::inverse(parent_->Rotation()) * rotation);
    } else {
        SetLocalPositionAndRotation(position, rotation);
    }
}

glm::vec3 Transform::LossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return Rotation() * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // TransformDirection ignores scale, so a step of 1 along the object's own axis covers 1
        // world unit even when the object is scaled.
        SetPosition(Position() + TransformDirection(translation));
    } else {
        SetPosition(Position() + translation);
    }
}

void Transform::Rotate(const glm::vec3& axis, float angleDegrees, Space relativeTo) {
    const glm::quat delta = Quat::AngleAxis(angleDegrees, axis);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left and turns about the world axes.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = Quat::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
    const glm::vec3 forward = worldPosition - Position();
    if (glm::dot(forward, forward) > 0.0f) {
        SetRotation(Quat::LookRotation(forward, worldUp));
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The IsChildOf test refuses a parent that would close a loop, in which the climbs in Root and
    // IsChildOf could run forever. Passing the current parent also ends here, without a call to
    // OnParentChanged.
    if (parent == parent_ || parent == this || (parent != nullptr && parent->IsChildOf(*this))) {
        return;
    }
    // Read before the links change: once parent_ points elsewhere, a stale cache would be rebuilt
    // against the new parent and the old world pose would be lost.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    if (worldPositionStays) {
        if (parent_ != nullptr) {
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * worldRotation);
            const glm::vec3 parentScale = parent_->LossyScale();
            // Division undoes the product in UpdateWorld: world scale 6 under a parent of scale 2
            // gives local 3. An axis on which the parent's scale is 0 gets 0, which avoids
            // dividing by zero.
            localScale_ = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                                    parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                                    parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    // Called last, when links, child lists and local values already agree.
    owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after this child was taken out, and the end is allowed: moving A
    // to 2 in A, B, C gives B, C, A, as does a larger index.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// Walks down one segment at a time. An empty path returns this transform, and empty segments are
// skipped, so "A//B" means "A/B". The first child with a matching name wins without backtracking:
// if two children are called "A", only the first is searched for "B".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->owner_->Name() == name) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
