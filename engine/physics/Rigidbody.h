#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/MathTypes.h"
#include "engine/scene/Behaviour.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class PhysicsWorld;

// How AddForce and AddTorque change the motion: Force and Acceleration act over the next step
// (Acceleration ignores the mass), Impulse and VelocityChange act at once (VelocityChange
// ignores the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RigidbodyPose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A simulated body made of the non-trigger BoxColliders on its object and its children (down to
// children that have a Rigidbody of their own), with its centre of mass where their volumes
// put it. A dynamic body drives its object's transform after each physics step; moving that
// transform by hand teleports the body. A kinematic body follows its transform and pushes
// dynamic bodies out of its way. A body without colliders takes no part in the simulation, and
// neither does a disabled one (its colliders then act as static ones).
//
// The simulation filters contacts with the layer of the Rigidbody's object, for the whole body.
class Rigidbody : public Behaviour {
public:
    static constexpr float kDefaultMaxAngularVelocity = 7.0f;

    Rigidbody();
    ~Rigidbody() override;

    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    // Must be positive and finite.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second, clamped to MaxAngularVelocity() when set and after every step.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float maxAngularVelocity);

    // With interpolation on, InterpolatedPose blends the poses of the last two physics steps so
    // that rendering at a frame rate other than the step rate looks smooth. alpha is how far
    // the frame is into the next step: PhysicsWorld::InterpolationAlpha(). Off, not simulated,
    // or moved by hand since the last step, it is the transform's current pose.
    bool Interpolate() const { return interpolate_; }
    void SetInterpolate(bool interpolate) { interpolate_ = interpolate; }
    RigidbodyPose InterpolatedPose(float alpha) const;

    // A sleeping body stays still (and costs nothing) until something wakes it: a contact with
    // a moving body, a force, a velocity or WakeUp().
    void Sleep();
    bool IsSleeping() const;
    void WakeUp();

    // Kinematic bodies ignore forces.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    void Leave();
    // Pushes mass, inertia and the kinematic flag to the Bullet body.
    void ApplyMassProperties();
    void ClampAngularVelocity();

    bool isKinematic_ = false;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
    bool interpolate_ = false;
    // Inertia of the current shape per unit of mass (a unit cube until the shape is built).
    Vector3 unitInertia_{1.0f / 6.0f};
    // Centre of mass frame relative to the object's pose.
    RigidbodyPose principal_;
    // Object poses after the last two steps, and the transform version after the last one.
    RigidbodyPose previousPose_;
    RigidbodyPose currentPose_;
    std::uint64_t poseVersion_ = 0;

    std::unique_ptr<btCompoundShape> shape_;
    std::unique_ptr<btRigidBody> body_;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
