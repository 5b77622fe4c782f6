#pragma once

#include "engine/math/MathTypes.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/OrientedBox.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A box in the local space of its object: centre and size, scaled by the magnitude of the
// object's lossy scale and rotated with it, on the object's layer. An enabled collider on an
// active object is visible to the queries at once; without a Rigidbody above it, it is also a
// static obstacle of the simulation, and under one it becomes part of that body's shape.
// Triggers are seen by queries (as their trigger setting says) and never by the simulation.
class BoxCollider : public Behaviour {
public:
    BoxCollider() = default;
    ~BoxCollider() override;

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Full size along the local axes; negative components count by their magnitude.
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // The Rigidbody on this object or on the nearest parent that has one; nullptr if none.
    Rigidbody* AttachedRigidbody() const;

    // World values, computed from the transform as it is now.
    engine::Bounds Bounds() const;
    Vector3 WorldCenter() const;
    OrientedBox WorldBox() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    void Leave();

    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
    bool isTrigger_ = false;
    // The world this collider is registered with and its slot there; null while invisible.
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
