/*
 * Keeps a local box registered with the physics world and hands out its world-space shape.
 * OnEnable registers it; disabling, destroying and the destructor all end in Leave. Setters store
 * the value first and then notify the world, if there is one.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Runs before a setter stores anything, so a rejected value leaves the collider as it was.
void RequireFinite(const Vector3& v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw std::invalid_argument(std::string("BoxCollider::") + what + ": value is not finite");
    }
}

}  // namespace

BoxCollider::~BoxCollider() {
    Leave();
}

void BoxCollider::SetCenter(const Vector3& center) {
    RequireFinite(center, "SetCenter");
    center_ = center;
    if (world_ != nullptr) {
        world_->MarkColliderChanged(*this);
    }
}

void BoxCollider::SetSize(const Vector3& size) {
    RequireFinite(size, "SetSize");
    size_ = size;
    if (world_ != nullptr) {
        world_->MarkColliderChanged(*this);
    }
}

void BoxCollider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) {
        return;
    }
    isTrigger_ = isTrigger;
    if (world_ != nullptr) {
        world_->MarkColliderChanged(*this);
    }
}

Rigidbody* BoxCollider::AttachedRigidbody() const {
    return GetGameObject().GetComponentInParent<Rigidbody>();
}

engine::Bounds BoxCollider::Bounds() const {
    const OrientedBox box = WorldBox();
    engine::Bounds bounds;
    bounds.SetCenter(box.center);
    // Goes through the setter because the Bounds constructor takes a full size, while this is
    // already half.
    bounds.SetExtents(box.AabbExtents());
    return bounds;
}

Vector3 BoxCollider::WorldCenter() const {
    return GetTransform().TransformPoint(center_);
}

OrientedBox BoxCollider::WorldBox() const {
    const Transform& transform = GetTransform();
    // A size of 2 under a scale of -3 gives -3 here, which FromPose turns into a half extent of 3.
    return OrientedBox::FromPose(transform.TransformPoint(center_), transform.Rotation(),
                                 size_ * transform.LossyScale() * 0.5f);
}

void BoxCollider::OnEnable() {
    PhysicsWorld::Instance().AddCollider(*this);
}

void BoxCollider::OnDisable() {
    Leave();
}

void BoxCollider::OnDestroy() {
    Leave();
}

void BoxCollider::Leave() {
    // RemoveCollider clears world_, so a second call, such as the destructor's after OnDisable,
    // does nothing.
    if (world_ != nullptr) {
        world_->RemoveCollider(*this);
    }
}

}  // namespace engine
