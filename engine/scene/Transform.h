#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a GameObject in a parent hierarchy. World values are derived
// from the parent chain and cached; changing anything marks the whole subtree dirty, so reads
// stay cheap when nothing moves.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    // Local values, relative to the parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // World values.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // World scale as the product of the local scales up the chain; exact unless a rotated
    // parent is scaled non-uniformly (then the world matrix is skewed and no vector says it).
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;  // +Z of this transform in world space
    glm::vec3 Right() const;    // +X
    glm::vec3 Up() const;       // +Y

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& point) const;
    // Rotation only: directions keep their length.
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    // Rotation and scale, no translation.
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float angleDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // worldPositionStays keeps the world pose (local values are recomputed); otherwise the
    // local values are kept and the object moves with its new parent. Cycles are refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform& Root();
    bool IsChildOf(const Transform& other) const;
    // Finds a descendant by a '/'-separated path of child names, e.g. "Body/Volume".
    Transform* Find(std::string_view path) const;

    // Grows whenever the world pose of this transform may have changed (own or ancestors');
    // lets other systems (physics, rendering) sync only what moved.
    std::uint64_t WorldVersion() const { return worldVersion_; }

private:
    void MarkDirty();
    void UpdateWorld() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable bool worldDirty_ = true;
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    std::uint64_t worldVersion_ = 1;
};

}  // namespace engine
