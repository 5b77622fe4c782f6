#pragma once

// PhysicsWorld's state and the helpers its two sources share: PhysicsWorld.cpp keeps the
// colliders and bodies and steps the simulation, PhysicsWorldQueries.cpp answers the queries.
// Nothing outside those two includes this.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/OrientedBox.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace physics_detail {

// Query tree leaves are this much larger than their boxes, so small moves (an object creeping,
// a body at rest jittering) only rewrite the cached box, not the tree.
inline constexpr float kLeafMargin = 0.1f;
// Local poses within a compound closer than this are the same pose.
inline constexpr float kPoseEpsilon = 1e-4f;

inline btVector3 ToBullet(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBullet(const RigidbodyPose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
inline Vector3 FromBullet(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline RigidbodyPose FromBullet(const btTransform& t) {
    return RigidbodyPose{FromBullet(t.getOrigin()), FromBullet(t.getRotation())};
}

// Position and rotation of a transform (its scale lives in the collider shapes).
inline btTransform PoseOf(const Transform& transform) {
    return btTransform(ToBullet(transform.Rotation()), ToBullet(transform.Position()));
}

inline btTransform ColliderPose(const BoxCollider& collider) {
    const Transform& transform = collider.GetTransform();
    return btTransform(ToBullet(transform.Rotation()),
                       ToBullet(transform.TransformPoint(collider.Center())));
}

inline Vector3 ColliderHalfExtents(const BoxCollider& collider) {
    return glm::abs(collider.Size() * collider.GetTransform().LossyScale()) * 0.5f;
}

inline bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < kPoseEpsilon * kPoseEpsilon &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < kPoseEpsilon;
}

inline btDbvtVolume VolumeOf(const OrientedBox& box) {
    return btDbvtVolume::FromCE(ToBullet(box.center), ToBullet(box.AabbExtents()));
}

inline btDbvtVolume FatVolumeOf(const OrientedBox& box) {
    return btDbvtVolume::FromCE(ToBullet(box.center),
                                ToBullet(box.AabbExtents() + Vector3(kLeafMargin)));
}

inline bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] inline void Fail(const char* query, const std::string& problem) {
    throw std::invalid_argument(std::string(query) + ": " + problem);
}

inline void RequireFinite(const Vector3& v, const char* query, const char* what) {
    if (!IsFinite(v)) {
        Fail(query, std::string(what) + " is not finite");
    }
}

enum class SimRole { None, Static, Member };

struct Watch {
    const Transform* transform;
    std::uint64_t version;
};

struct ColliderRecord {
    BoxCollider* collider = nullptr;
    btDbvtNode* leaf = nullptr;
    OrientedBox box;  // world box as of the last query sync
    // Simulation side, as of the last step.
    SimRole role = SimRole::None;
    Rigidbody* body = nullptr;
    std::uint64_t simVersion = 0;
    int simLayer = -1;
    bool simDirty = true;
    Vector3 simHalfExtents{-1.0f};
    btTransform localInBody = btTransform::getIdentity();  // before the centre-of-mass shift
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders only
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    bool inWorld = false;
    bool rebuild = true;
    bool awakeBeforeStep = false;
    std::uint64_t version = 0;
    int layer = -1;
    std::vector<BoxCollider*> members;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using SimRole = physics_detail::SimRole;
    using Watch = physics_detail::Watch;
    using ColliderRecord = physics_detail::ColliderRecord;
    using BodyRecord = physics_detail::BodyRecord;

    explicit Impl(const std::uint32_t* layerMatrix)
        : configuration(PoolSizes()),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          matrix(layerMatrix) {
        stack.reserve(btDbvt::DOUBLE_STACKSIZE);
        watches.reserve(kReservedColliders);
        colliders.reserve(kReservedColliders);
        bodies.reserve(kReservedBodies);
        spareMembers.resize(kReservedBodies);
        for (std::vector<BoxCollider*>& members : spareMembers) {
            members.reserve(kReservedMembersPerBody);
        }
    }

    // Room made at start-up, so bodies and colliders enabled mid-level (pooled cars and
    // obstacles shown again) do not grow the bookkeeping: colliders and bodies registered at
    // once, and colliders per body.
    static constexpr std::size_t kReservedColliders = 512;
    static constexpr std::size_t kReservedBodies = 128;
    static constexpr std::size_t kReservedMembersPerBody = 8;

    // A new body's member list, from a body removed before when there is one.
    std::vector<BoxCollider*> TakeMembers() {
        if (spareMembers.empty()) {
            return {};
        }
        std::vector<BoxCollider*> members = std::move(spareMembers.back());
        spareMembers.pop_back();
        return members;
    }

    // Keeps a removed body's member list for the next body.
    void KeepMembers(std::vector<BoxCollider*>& members) {
        members.clear();
        spareMembers.push_back(std::move(members));
    }

    int Group(int layer) const { return static_cast<int>(1u << layer); }
    int Mask(int layer) const { return static_cast<int>(matrix[layer]); }

    BodyRecord& RecordOf(const Rigidbody& rigidbody) {
        return bodies[static_cast<std::size_t>(rigidbody.slot_)];
    }
    ColliderRecord& RecordOf(const BoxCollider& collider) {
        return colliders[static_cast<std::size_t>(collider.slot_)];
    }

    void TakeOutOfWorld(BodyRecord& b) {
        if (b.inWorld) {
            world.removeRigidBody(b.rigidbody->body_.get());
            b.inWorld = false;
        }
    }

    void PutInWorld(BodyRecord& b) {
        b.layer = b.rigidbody->GetGameObject().Layer();
        world.addRigidBody(b.rigidbody->body_.get(), Group(b.layer), Mask(b.layer));
        b.inWorld = true;
    }

    void AddStaticObject(ColliderRecord& r) {
        const int layer = r.collider->GetGameObject().Layer();
        r.object->setWorldTransform(physics_detail::ColliderPose(*r.collider));
        world.addCollisionObject(r.object.get(), Group(layer), Mask(layer));
    }

    // Makes the Bullet shape match the collider's scaled size; true when it was replaced. A
    // member's old shape leaves its compound first, so the compound never holds a freed shape.
    bool RefreshShape(ColliderRecord& r) {
        const Vector3 half = physics_detail::ColliderHalfExtents(*r.collider);
        if (r.shape != nullptr &&
            glm::all(glm::lessThan(glm::abs(half - r.simHalfExtents), Vector3(1e-6f)))) {
            return false;
        }
        auto fresh = std::make_unique<btBoxShape>(physics_detail::ToBullet(half));
        if (r.role == SimRole::Static) {
            world.removeCollisionObject(r.object.get());
            r.object->setCollisionShape(fresh.get());
            AddStaticObject(r);
        } else if (r.role == SimRole::Member) {
            BodyRecord& b = RecordOf(*r.body);
            TakeOutOfWorld(b);
            r.body->shape_->removeChildShape(r.shape.get());
            b.rebuild = true;
        }
        r.shape = std::move(fresh);
        r.simHalfExtents = half;
        return true;
    }

    void Detach(ColliderRecord& r) {
        if (r.role == SimRole::Static) {
            world.removeCollisionObject(r.object.get());
            r.object.reset();
        } else if (r.role == SimRole::Member) {
            BodyRecord& b = RecordOf(*r.body);
            TakeOutOfWorld(b);
            r.body->shape_->removeChildShape(r.shape.get());
            std::erase(b.members, r.collider);
            b.rebuild = true;
        }
        r.role = SimRole::None;
        r.body = nullptr;
    }

    void Attach(ColliderRecord& r, SimRole role, Rigidbody* owner) {
        if (role == SimRole::None) {
            return;
        }
        RefreshShape(r);
        if (role == SimRole::Static) {
            r.object = std::make_unique<btCollisionObject>();
            r.object->setCollisionShape(r.shape.get());
            r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            r.object->setUserPointer(r.collider);
            AddStaticObject(r);
        } else {
            BodyRecord& b = RecordOf(*owner);
            b.members.push_back(r.collider);
            b.rebuild = true;
        }
        r.role = role;
        r.body = owner;
    }

    // A collider that kept its role but may have moved, resized or changed layer.
    void Refresh(ColliderRecord& r, bool layerChanged) {
        if (r.role == SimRole::Static) {
            if (RefreshShape(r)) {
                return;  // re-added with the new shape, pose and layer
            }
            r.object->setWorldTransform(physics_detail::ColliderPose(*r.collider));
            if (layerChanged) {
                world.removeCollisionObject(r.object.get());
                AddStaticObject(r);
            } else {
                world.updateSingleAabb(r.object.get());
            }
        } else if (r.role == SimRole::Member) {
            if (RefreshShape(r)) {
                return;
            }
            const btTransform local = physics_detail::PoseOf(r.body->GetTransform()).inverse() *
                                      physics_detail::ColliderPose(*r.collider);
            if (!physics_detail::SamePose(local, r.localInBody)) {
                RecordOf(*r.body).rebuild = true;
            }
        }
    }

    // Rebuilds the compound from its members: child poses, centre of mass, inertia, and puts
    // the body back in the world at its transform.
    void Rebuild(BodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        TakeOutOfWorld(b);
        btCompoundShape& compound = *rb.shape_;
        while (compound.getNumChildShapes() > 0) {
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        }
        b.rebuild = false;
        const Transform& transform = rb.GetTransform();
        const btTransform bodyPose = physics_detail::PoseOf(transform);
        if (b.members.empty()) {
            rb.unitInertia_ = Vector3(1.0f / 6.0f);
            rb.principal_ = RigidbodyPose{};
            rb.ApplyMassProperties();
            return;
        }
        const btTransform toBody = bodyPose.inverse();
        masses.clear();
        float totalVolume = 0.0f;
        for (BoxCollider* member : b.members) {
            ColliderRecord& r = RecordOf(*member);
            r.localInBody = toBody * physics_detail::ColliderPose(*member);
            compound.addChildShape(r.localInBody, r.shape.get());
            const float volume =
                8.0f * r.simHalfExtents.x * r.simHalfExtents.y * r.simHalfExtents.z;
            masses.push_back(volume);
            totalVolume += volume;
        }
        // Mass follows volume; flat boxes (no volume at all) share it evenly.
        for (btScalar& m : masses) {
            m = totalVolume > 1e-12f ? rb.mass_ * m / totalVolume
                                     : rb.mass_ / static_cast<float>(masses.size());
        }
        btTransform principal;
        btVector3 inertia;
        compound.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        const btTransform fromPrincipal = principal.inverse();
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            compound.updateChildTransform(i, fromPrincipal * compound.getChildTransform(i), false);
        }
        compound.recalculateLocalAabb();
        rb.principal_ = physics_detail::FromBullet(principal);
        rb.unitInertia_ = physics_detail::FromBullet(inertia) / rb.mass_;
        rb.ApplyMassProperties();
        // Placed, not moved: for kinematic bodies Bullet would otherwise read the jump from the
        // old pose as a velocity and fling whatever they touch.
        const btTransform placed = bodyPose * principal;
        rb.body_->setCenterOfMassTransform(placed);
        rb.body_->setInterpolationWorldTransform(placed);
        PutInWorld(b);
        b.version = transform.WorldVersion();
        rb.currentPose_ = RigidbodyPose{transform.Position(), transform.Rotation()};
        rb.previousPose_ = rb.currentPose_;
        rb.poseVersion_ = b.version;
    }

    void RefilterAll() {
        for (ColliderRecord& r : colliders) {
            if (r.role == SimRole::Static) {
                world.removeCollisionObject(r.object.get());
                AddStaticObject(r);
            }
        }
        for (BodyRecord& b : bodies) {
            if (b.inWorld) {
                TakeOutOfWorld(b);
                PutInWorld(b);
            }
        }
    }

    // Contact manifolds and collision algorithms (each, per pool) made up front: a level has a
    // few dozen bodies touching at most, and Bullet's default of 4096 each keeps megabytes
    // that are never used. Past the pool Bullet takes more from the heap.
    static constexpr int kPooledContacts = 512;
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = kPooledContacts;
        info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledContacts;
        return info;
    }

    // Declaration order is construction order: the world goes first on the way out.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    const std::uint32_t* matrix;

    btDbvt tree;
    btNodeStack stack;
    std::vector<Watch> watches;  // parallel to colliders, kept small for the per-query scan
    std::vector<ColliderRecord> colliders;
    std::vector<BodyRecord> bodies;
    std::vector<btScalar> masses;
    // Emptied member lists of removed bodies, each keeping its buffer.
    std::vector<std::vector<BoxCollider*>> spareMembers;
};

}  // namespace engine
