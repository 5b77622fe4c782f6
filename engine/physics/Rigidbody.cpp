/*
 * Wraps one Bullet body and keeps it in step with the component's own settings. The body is
 * created with the component but joins the simulation only in OnEnable; disabling, destroying and
 * the destructor all take it out through Leave. Mass, inertia and the kinematic flag reach Bullet
 * through ApplyMassProperties, while forces and velocities go straight to the body and wake it.
 * Spin that is changed at once is clamped at once, but a torque only changes the spin during the
 * next step.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Quat.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

btVector3 ToBullet(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vector3 FromBullet(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}

// Keeps NaN and infinity out of Bullet, where one bad component would spread into the body's pose
// at the next step. The what argument names the calling method in the message.
void RequireFinite(const Vector3& v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw std::invalid_argument(std::string("Rigidbody::") + what + ": value is not finite");
    }
}

}  // namespace

Rigidbody::Rigidbody() : shape_(std::make_unique<btCompoundShape>()) {
    // The null argument means no motion state, so Bullet reports no poses by itself. The body
    // keeps a plain pointer to the shape; shape_ is declared before body_, so it is destroyed
    // after it.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, shape_.get(),
                                                  ToBullet(unitInertia_ * mass_));
    body_ = std::make_unique<btRigidBody>(info);
    // Below these speeds for two seconds a body falls asleep; Bullet's defaults (0.8 m/s) would
    // freeze slowly sliding bodies in mid-slide.
    body_->setSleepingThresholds(0.1f, 0.1f);
    // Leads from a Bullet collision object back to this component.
    body_->setUserPointer(this);
}

// Members are destroyed after this runs, so the Bullet body has left the world before it is freed.
Rigidbody::~Rigidbody() {
    Leave();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) {
        return;
    }
    // Set before ApplyMassProperties, which reads the field to choose between the kinematic and
    // the dynamic setup.
    isKinematic_ = isKinematic;
    ApplyMassProperties();
    if (world_ != nullptr) {
        world_->MarkBodyChanged(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    // Zero is refused because Bullet takes a zero mass to mean a static body. On a kinematic body
    // the new mass is only stored, and takes effect when the body becomes dynamic again.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        throw std::invalid_argument("Rigidbody::SetMass: mass must be positive and finite, got " +
                                    std::to_string(mass));
    }
    mass_ = mass;
    ApplyMassProperties();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (useGravity) {
        // While the flag is clear, Bullet writes the world's gravity into the body when it is
        // added. Setting the flag in the other branch is what keeps the zero gravity from being
        // overwritten.
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        const Vector3 gravity =
            world_ != nullptr ? world_->Gravity() : PhysicsWorld::kDefaultGravity;
        body_->setGravity(ToBullet(gravity));
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    body_->activate(true);
}

Vector3 Rigidbody::Velocity() const {
    return FromBullet(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    RequireFinite(velocity, "SetVelocity");
    body_->setLinearVelocity(ToBullet(velocity));
    body_->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return FromBullet(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    RequireFinite(angularVelocity, "SetAngularVelocity");
    body_->setAngularVelocity(ToBullet(angularVelocity));
    ClampAngularVelocity();
    body_->activate(true);
}

void Rigidbody::SetMaxAngularVelocity(float maxAngularVelocity) {
    // Written as a negated comparison so that NaN fails too. Infinity passes and switches the
    // clamp off.
    if (!(maxAngularVelocity >= 0.0f)) {
        throw std::invalid_argument(
            "Rigidbody::SetMaxAngularVelocity: the limit must not be negative or NaN");
    }
    maxAngularVelocity_ = maxAngularVelocity;
    ClampAngularVelocity();
}

RigidbodyPose Rigidbody::InterpolatedPose(float alpha) const {
    const Transform& transform = GetTransform();
    // A transform version other than the one stored after the last step means the object was moved
    // since, and blending would draw it at a place it has left.
    if (!interpolate_ || world_ == nullptr || isKinematic_ ||
        transform.WorldVersion() != poseVersion_) {
        return RigidbodyPose{transform.Position(), transform.Rotation()};
    }
    // Clamped so that the blend never runs past the last step. With x going from 2 to 4, an alpha
    // of 0.25 gives 2.5 and an alpha of 1.5 gives 4.
    const float t = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    return RigidbodyPose{
        previousPose_.position + (currentPose_.position - previousPose_.position) * t,
        Quat::Slerp(previousPose_.rotation, currentPose_.rotation, t)};
}

void Rigidbody::Sleep() {
    body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body_->clearForces();
    // Bullet ignores this call while the state is DISABLE_DEACTIVATION, so a kinematic body loses
    // its velocities here but does not fall asleep.
    body_->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    body_->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    RequireFinite(force, "AddForce");
    if (isKinematic_) {
        return;
    }
    const btVector3 f = ToBullet(force);
    // For a body of mass 2 and a value of 10, Force accelerates it by 5 and Acceleration by 10,
    // while Impulse adds 5 to the velocity at once and VelocityChange adds 10.
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    RequireFinite(torque, "AddTorque");
    if (isKinematic_) {
        return;
    }
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        // Bullet takes torque in world axes but the inertia is stored per body axis, so t is
        // turned into body axes, scaled and turned back. With mass 2 and a unit inertia of 1/6, an
        // acceleration of 3 needs a torque of 1.
        case ForceMode::Acceleration:
            // Angular acceleration: scale by the inertia about each principal axis.
            body_->applyTorque(body_->getWorldTransform().getBasis() *
                               (ToBullet(unitInertia_ * mass_) *
                                (body_->getWorldTransform().getBasis().transpose() * t)));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            ClampAngularVelocity();
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t);
            ClampAngularVelocity();
            break;
    }
    body_->activate(true);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Instance().AddBody(*this);
}

void Rigidbody::OnDisable() {
    Leave();
}

void Rigidbody::OnDestroy() {
    Leave();
}

void Rigidbody::Leave() {
    // A body that is in no world is skipped, so each shutdown path can call this without checking.
    if (world_ != nullptr) {
        world_->RemoveBody(*this);
    }
}

void Rigidbody::ApplyMassProperties() {
    if (isKinematic_) {
        // Bullet's kinematic bodies have no mass; setMassProps(0) also marks them static.
        body_->setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        body_->setCollisionFlags(body_->getCollisionFlags() |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is moved through its transform, not by forces, so it must not be put to
        // sleep for seeming still.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body_->setMassProps(mass_, ToBullet(unitInertia_ * mass_));
        body_->setCollisionFlags(body_->getCollisionFlags() &
                                 ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Only a forced change leaves DISABLE_DEACTIVATION. Testing for it first lets a sleeping
        // dynamic body stay asleep when just its mass changes.
        if (body_->getActivationState() == DISABLE_DEACTIVATION) {
            body_->forceActivationState(ACTIVE_TAG);
        }
    }
    // The world-space inertia is derived from the values set above and would stay stale without
    // this.
    body_->updateInertiaTensor();
}

void Rigidbody::ClampAngularVelocity() {
    const btVector3 w = body_->getAngularVelocity();
    const float length = w.length();
    // Scaling the whole vector keeps the axis of rotation: a spin of 14 with a limit of 7 is
    // halved. A limit of 0 stops the spin.
    if (length > maxAngularVelocity_) {
        body_->setAngularVelocity(length > 0.0f ? w * (maxAngularVelocity_ / length)
                                                : btVector3(0.0f, 0.0f, 0.0f));
    }
}

}  // namespace engine
