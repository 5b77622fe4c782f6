#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/OrientedBox.h"
#include "engine/physics/RaycastCommand.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Query tree leaves are this much larger than their boxes, so small moves (an object creeping,
// a body at rest jittering) only rewrite the cached box, not the tree.
constexpr float kLeafMargin = 0.1f;
// Local poses within a compound closer than this are the same pose.
constexpr float kPoseEpsilon = 1e-4f;

btVector3 ToBullet(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBullet(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
btTransform ToBullet(const RigidbodyPose& pose) {
    return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
Vector3 FromBullet(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
RigidbodyPose FromBullet(const btTransform& t) {
    return RigidbodyPose{FromBullet(t.getOrigin()), FromBullet(t.getRotation())};
}

// Position and rotation of a transform (its scale lives in the collider shapes).
btTransform PoseOf(const Transform& transform) {
    return btTransform(ToBullet(transform.Rotation()), ToBullet(transform.Position()));
}

btTransform ColliderPose(const BoxCollider& collider) {
    const Transform& transform = collider.GetTransform();
    return btTransform(ToBullet(transform.Rotation()),
                       ToBullet(transform.TransformPoint(collider.Center())));
}

Vector3 ColliderHalfExtents(const BoxCollider& collider) {
    return glm::abs(collider.Size() * collider.GetTransform().LossyScale()) * 0.5f;
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < kPoseEpsilon * kPoseEpsilon &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < kPoseEpsilon;
}

btDbvtVolume VolumeOf(const OrientedBox& box) {
    return btDbvtVolume::FromCE(ToBullet(box.center), ToBullet(box.AabbExtents()));
}

btDbvtVolume FatVolumeOf(const OrientedBox& box) {
    return btDbvtVolume::FromCE(ToBullet(box.center),
                                ToBullet(box.AabbExtents() + Vector3(kLeafMargin)));
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

[[noreturn]] void Fail(const char* query, const std::string& problem) {
    throw std::invalid_argument(std::string(query) + ": " + problem);
}

void RequireFinite(const Vector3& v, const char* query, const char* what) {
    if (!IsFinite(v)) {
        Fail(query, std::string(what) + " is not finite");
    }
}

void RequireExtents(const Vector3& halfExtents, const char* query) {
    RequireFinite(halfExtents, query, "halfExtents");
    if (halfExtents.x < 0.0f || halfExtents.y < 0.0f || halfExtents.z < 0.0f) {
        Fail(query, "halfExtents must not be negative");
    }
}

void RequireOrientation(const Quaternion& q, const char* query) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        Fail(query, "orientation is not finite");
    }
}

void RequireDistance(float maxDistance, const char* query) {
    if (std::isnan(maxDistance)) {
        Fail(query, "maxDistance is NaN");
    }
    if (maxDistance < 0.0f) {
        Fail(query, "maxDistance is negative");
    }
}

// Single and batched rays normalise the same way, so they agree to the last bit.
Vector3 Unit(const Vector3& direction) {
    return direction / glm::length(direction);
}

bool IsUsableDirection(const Vector3& direction) {
    return glm::length(direction) > 1e-12f;
}

Vector3 RequireDirection(const Vector3& direction, const char* query) {
    RequireFinite(direction, query, "direction");
    if (!IsUsableDirection(direction)) {
        Fail(query, "direction is zero");
    }
    return Unit(direction);
}

bool Accepts(const BoxCollider& collider, std::uint32_t layerMask, bool hitTriggers) {
    const int layer = collider.GetGameObject().Layer();
    return ((layerMask >> layer) & 1u) != 0 && (hitTriggers || !collider.IsTrigger());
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

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const std::uint32_t* layerMatrix)
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          matrix(layerMatrix) {
        stack.reserve(btDbvt::DOUBLE_STACKSIZE);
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
        r.object->setWorldTransform(ColliderPose(*r.collider));
        world.addCollisionObject(r.object.get(), Group(layer), Mask(layer));
    }

    // Makes the Bullet shape match the collider's scaled size; true when it was replaced. A
    // member's old shape leaves its compound first, so the compound never holds a freed shape.
    bool RefreshShape(ColliderRecord& r) {
        const Vector3 half = ColliderHalfExtents(*r.collider);
        if (r.shape != nullptr &&
            glm::all(glm::lessThan(glm::abs(half - r.simHalfExtents), Vector3(1e-6f)))) {
            return false;
        }
        auto fresh = std::make_unique<btBoxShape>(ToBullet(half));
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
            r.object->setWorldTransform(ColliderPose(*r.collider));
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
            const btTransform local =
                PoseOf(r.body->GetTransform()).inverse() * ColliderPose(*r.collider);
            if (!SamePose(local, r.localInBody)) {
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
        const btTransform bodyPose = PoseOf(transform);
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
            r.localInBody = toBody * ColliderPose(*member);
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
        rb.principal_ = FromBullet(principal);
        rb.unitInertia_ = FromBullet(inertia) / rb.mass_;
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
};

// --- Lifetime --------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::Install() {
    MainLoop::Instance().SetPhysicsStepHook(
        [](float fixedDeltaTime) { PhysicsWorld::Instance().Step(fixedDeltaTime); });
}

PhysicsWorld::PhysicsWorld() {
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xFFFFFFFFu);
    impl_ = std::make_unique<Impl>(layerMatrix_);
    impl_->world.setGravity(ToBullet(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    DetachAll();
}

void PhysicsWorld::Reset() {
    DetachAll();
    impl_.reset();
    gravity_ = kDefaultGravity;
    queriesHitTriggers_ = true;
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xFFFFFFFFu);
    filtersDirty_ = false;
    ownersDirty_ = false;
    simulatedTime_ = 0.0;
    impl_ = std::make_unique<Impl>(layerMatrix_);
    impl_->world.setGravity(ToBullet(gravity_));
}

void PhysicsWorld::DetachAll() {
    Impl& s = *impl_;
    for (ColliderRecord& r : s.colliders) {
        if (r.role == SimRole::Static) {
            s.world.removeCollisionObject(r.object.get());
        }
        r.collider->world_ = nullptr;
        r.collider->slot_ = -1;
    }
    for (BodyRecord& b : s.bodies) {
        s.TakeOutOfWorld(b);
        btCompoundShape& compound = *b.rigidbody->shape_;
        while (compound.getNumChildShapes() > 0) {
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        }
        b.rigidbody->world_ = nullptr;
        b.rigidbody->slot_ = -1;
    }
    s.colliders.clear();
    s.watches.clear();
    s.bodies.clear();
    s.tree.clear();
}

// --- Registration ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(BoxCollider& collider) {
    if (collider.world_ != nullptr) {
        return;
    }
    Impl& s = *impl_;
    const int slot = static_cast<int>(s.colliders.size());
    ColliderRecord& r = s.colliders.emplace_back();
    r.collider = &collider;
    r.box = collider.WorldBox();
    r.leaf = s.tree.insert(FatVolumeOf(r.box), nullptr);
    r.leaf->dataAsInt = slot;
    s.watches.push_back(Watch{&collider.GetTransform(), collider.GetTransform().WorldVersion()});
    collider.world_ = this;
    collider.slot_ = slot;
}

void PhysicsWorld::RemoveCollider(BoxCollider& collider) {
    Impl& s = *impl_;
    const auto slot = static_cast<std::size_t>(collider.slot_);
    ColliderRecord& r = s.colliders[slot];
    s.Detach(r);
    s.tree.remove(r.leaf);
    const std::size_t last = s.colliders.size() - 1;
    if (slot != last) {
        s.colliders[slot] = std::move(s.colliders[last]);
        s.watches[slot] = s.watches[last];
        s.colliders[slot].leaf->dataAsInt = static_cast<int>(slot);
        s.colliders[slot].collider->slot_ = static_cast<int>(slot);
    }
    s.colliders.pop_back();
    s.watches.pop_back();
    collider.world_ = nullptr;
    collider.slot_ = -1;
}

void PhysicsWorld::MarkColliderChanged(BoxCollider& collider) {
    Impl& s = *impl_;
    const auto slot = static_cast<std::size_t>(collider.slot_);
    // No transform ever has version 0, so the next query refreshes this one.
    s.watches[slot].version = 0;
    s.colliders[slot].simDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.world_ != nullptr) {
        return;
    }
    Impl& s = *impl_;
    body.world_ = this;
    body.slot_ = static_cast<int>(s.bodies.size());
    BodyRecord& b = s.bodies.emplace_back();
    b.rigidbody = &body;
    if (body.UseGravity()) {
        body.body_->setGravity(ToBullet(gravity_));
    }
    // Colliders below this body may have been static or part of a body further up.
    ownersDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Impl& s = *impl_;
    const auto slot = static_cast<std::size_t>(body.slot_);
    BodyRecord& b = s.bodies[slot];
    s.TakeOutOfWorld(b);
    for (BoxCollider* member : b.members) {
        ColliderRecord& r = s.RecordOf(*member);
        r.role = SimRole::None;
        r.body = nullptr;
        r.simDirty = true;
    }
    btCompoundShape& compound = *body.shape_;
    while (compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    const std::size_t last = s.bodies.size() - 1;
    if (slot != last) {
        s.bodies[slot] = std::move(s.bodies[last]);
        s.bodies[slot].rigidbody->slot_ = static_cast<int>(slot);
    }
    s.bodies.pop_back();
    body.world_ = nullptr;
    body.slot_ = -1;
}

void PhysicsWorld::MarkBodyChanged(Rigidbody& body) {
    impl_->RecordOf(body).rebuild = true;
}

// --- Settings --------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    RequireFinite(gravity, "PhysicsWorld::SetGravity", "gravity");
    gravity_ = gravity;
    impl_->world.setGravity(ToBullet(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake up with the old gravity.
    for (BodyRecord& b : impl_->bodies) {
        if (b.rigidbody->UseGravity()) {
            b.rigidbody->body_->setGravity(ToBullet(gravity));
        }
    }
}

namespace {

void RequireLayer(int layer, const char* what) {
    if (layer < 0 || layer >= PhysicsWorld::kLayerCount) {
        throw std::invalid_argument(std::string(what) + ": layer " + std::to_string(layer) +
                                    " is outside 0..31");
    }
}

}  // namespace

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    RequireLayer(layerA, "PhysicsWorld::SetLayerCollision");
    RequireLayer(layerB, "PhysicsWorld::SetLayerCollision");
    if (collide) {
        layerMatrix_[layerA] |= 1u << layerB;
        layerMatrix_[layerB] |= 1u << layerA;
    } else {
        layerMatrix_[layerA] &= ~(1u << layerB);
        layerMatrix_[layerB] &= ~(1u << layerA);
    }
    filtersDirty_ = true;
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    RequireLayer(layerA, "PhysicsWorld::GetLayerCollision");
    RequireLayer(layerB, "PhysicsWorld::GetLayerCollision");
    return ((layerMatrix_[layerA] >> layerB) & 1u) != 0;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    RequireLayer(layer, "PhysicsWorld::LayerCollisionMask");
    return layerMatrix_[layer];
}

void PhysicsWorld::SetLayerCollisionMask(int layer, std::uint32_t mask) {
    RequireLayer(layer, "PhysicsWorld::SetLayerCollisionMask");
    for (int other = 0; other < kLayerCount; ++other) {
        SetLayerCollision(layer, other, ((mask >> other) & 1u) != 0);
    }
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

int PhysicsWorld::SimulatedBodyCount() const {
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                          [](const BodyRecord& b) { return b.inWorld; }));
}

float PhysicsWorld::InterpolationAlpha() const {
    const double behind = (Time::ScaledTime() - simulatedTime_) / Time::FixedDeltaTime();
    return static_cast<float>(std::clamp(behind, 0.0, 1.0));
}

// --- Simulation ------------------------------------------------------------------------------

void PhysicsWorld::Step(float fixedDeltaTime) {
    if (!std::isfinite(fixedDeltaTime) || fixedDeltaTime <= 0.0f) {
        throw std::invalid_argument("PhysicsWorld::Step: fixedDeltaTime must be positive, got " +
                                    std::to_string(fixedDeltaTime));
    }
    SyncSimulation();
    for (BodyRecord& b : impl_->bodies) {
        b.awakeBeforeStep = b.inWorld && b.rigidbody->body_->isActive();
    }
    // No substeps: exactly one step of fixedDeltaTime, the main loop owns the fixed rate.
    impl_->world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    WriteBackBodies();
    simulatedTime_ += fixedDeltaTime;
}

void PhysicsWorld::SyncSimulation() {
    Impl& s = *impl_;
    const bool owners = ownersDirty_;
    ownersDirty_ = false;
    for (ColliderRecord& r : s.colliders) {
        const BoxCollider& collider = *r.collider;
        const std::uint64_t version = collider.GetTransform().WorldVersion();
        const int layer = collider.GetGameObject().Layer();
        const bool changed = r.simDirty || version != r.simVersion || layer != r.simLayer;
        if (!changed && !owners) {
            continue;
        }
        Rigidbody* owner = nullptr;
        SimRole role = SimRole::None;
        if (!collider.IsTrigger()) {
            Rigidbody* attached = collider.AttachedRigidbody();
            owner = attached != nullptr && attached->world_ == this ? attached : nullptr;
            role = owner != nullptr ? SimRole::Member : SimRole::Static;
        }
        if (role != r.role || owner != r.body) {
            s.Detach(r);
            s.Attach(r, role, owner);
        } else if (changed) {
            s.Refresh(r, layer != r.simLayer);
        }
        r.simVersion = version;
        r.simLayer = layer;
        r.simDirty = false;
    }
    for (BodyRecord& b : s.bodies) {
        if (b.rebuild) {
            s.Rebuild(b);
            continue;
        }
        if (!b.inWorld) {
            continue;
        }
        Rigidbody& rb = *b.rigidbody;
        if (rb.GetGameObject().Layer() != b.layer) {
            s.TakeOutOfWorld(b);
            s.PutInWorld(b);
        }
        const Transform& transform = rb.GetTransform();
        if (transform.WorldVersion() != b.version) {
            const btTransform pose = PoseOf(transform) * ToBullet(rb.principal_);
            if (rb.IsKinematic()) {
                // Only the target pose: Bullet derives the kinematic velocity from the move.
                rb.body_->setWorldTransform(pose);
            } else {
                rb.body_->setCenterOfMassTransform(pose);
                rb.body_->activate(true);
                rb.currentPose_ = RigidbodyPose{transform.Position(), transform.Rotation()};
                rb.previousPose_ = rb.currentPose_;
            }
            b.version = transform.WorldVersion();
            rb.poseVersion_ = b.version;
        }
    }
    if (filtersDirty_) {
        s.RefilterAll();
        filtersDirty_ = false;
    }
}

void PhysicsWorld::WriteBackBodies() {
    Impl& s = *impl_;
    for (BodyRecord& b : s.bodies) {
        Rigidbody& rb = *b.rigidbody;
        if (!b.inWorld || rb.IsKinematic()) {
            continue;
        }
        rb.ClampAngularVelocity();
        if (!b.awakeBeforeStep && !rb.body_->isActive()) {
            rb.previousPose_ = rb.currentPose_;
            continue;
        }
        const RigidbodyPose pose =
            FromBullet(rb.body_->getWorldTransform() * ToBullet(rb.principal_).inverse());
        rb.previousPose_ = rb.currentPose_;
        rb.currentPose_ = pose;
        Transform& transform = rb.GetTransform();
        transform.SetPositionAndRotation(pose.position, pose.rotation);
        b.version = transform.WorldVersion();
        rb.poseVersion_ = b.version;
        // The members moved with the body; that is no change of their place in it.
        for (BoxCollider* member : b.members) {
            s.RecordOf(*member).simVersion = member->GetTransform().WorldVersion();
        }
    }
}

// --- Queries ---------------------------------------------------------------------------------

void PhysicsWorld::SyncQueries() {
    Impl& s = *impl_;
    const std::size_t count = s.watches.size();
    Watch* watches = s.watches.data();
    bool moved = false;
    // Most colliders have not moved since the last query. A branch-free pass over a chunk of
    // versions tells that fastest; only a chunk where something changed is looked at closely.
    constexpr std::size_t kChunk = 16;
    for (std::size_t begin = 0; begin < count; begin += kChunk) {
        const std::size_t end = std::min(count, begin + kChunk);
        std::uint64_t changed = 0;
        for (std::size_t i = begin; i < end; ++i) {
            changed |= watches[i].transform->WorldVersion() ^ watches[i].version;
        }
        if (changed == 0) {
            continue;
        }
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint64_t version = watches[i].transform->WorldVersion();
            if (version == watches[i].version) {
                continue;
            }
            watches[i].version = version;
            ColliderRecord& r = s.colliders[i];
            r.box = r.collider->WorldBox();
            btDbvtVolume volume = VolumeOf(r.box);
            s.tree.update(r.leaf, volume, kLeafMargin);
            moved = true;
        }
    }
    if (moved) {
        s.tree.optimizeIncremental(1);
    }
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

namespace {

struct NearestRay final : btDbvt::ICollide {
    NearestRay(const std::vector<ColliderRecord>& records, const Vector3& origin,
               const Vector3& direction, float maxDistance, std::uint32_t layerMask,
               bool hitTriggers, RaycastHit& hit)
        : records(records),
          origin(origin),
          direction(direction),
          maxDistance(maxDistance),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          hit(hit) {}

    void Process(const btDbvtNode* leaf) override {
        const ColliderRecord& r = records[static_cast<std::size_t>(leaf->dataAsInt)];
        if (!Accepts(*r.collider, layerMask, hitTriggers)) {
            return;
        }
        float distance = 0.0f;
        Vector3 normal(0.0f);
        if (r.box.Raycast(origin, direction, maxDistance, distance, normal) &&
            (hit.collider == nullptr || distance < hit.distance)) {
            hit.collider = r.collider;
            hit.distance = distance;
            hit.normal = normal;
        }
    }

    const std::vector<ColliderRecord>& records;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    std::uint32_t layerMask;
    bool hitTriggers;
    RaycastHit& hit;
};

struct OverlapCollector final : btDbvt::ICollide {
    OverlapCollector(const std::vector<ColliderRecord>& records, const OrientedBox& query,
                     std::uint32_t layerMask, bool hitTriggers, std::span<BoxCollider*> results)
        : records(records),
          query(query),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          results(results) {}

    void Process(const btDbvtNode* leaf) override {
        if (count == results.size()) {
            return;
        }
        const ColliderRecord& r = records[static_cast<std::size_t>(leaf->dataAsInt)];
        if (Accepts(*r.collider, layerMask, hitTriggers) &&
            query.Overlaps(r.box, Physics::kTouchTolerance)) {
            results[count++] = r.collider;
        }
    }

    const std::vector<ColliderRecord>& records;
    const OrientedBox& query;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::span<BoxCollider*> results;
    std::size_t count = 0;
};

struct SweepCollector final : btDbvt::ICollide {
    SweepCollector(const std::vector<ColliderRecord>& records, const OrientedBox& query,
                   const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                   bool hitTriggers, std::span<RaycastHit> results)
        : records(records),
          query(query),
          direction(direction),
          maxDistance(maxDistance),
          layerMask(layerMask),
          hitTriggers(hitTriggers),
          results(results) {}

    void Process(const btDbvtNode* leaf) override {
        const ColliderRecord& r = records[static_cast<std::size_t>(leaf->dataAsInt)];
        if (!Accepts(*r.collider, layerMask, hitTriggers)) {
            return;
        }
        const BoxSweepResult sweep =
            query.Sweep(direction, maxDistance, r.box, Physics::kTouchTolerance);
        if (sweep.outcome == SweepOutcome::Miss) {
            return;
        }
        RaycastHit hit;
        hit.collider = r.collider;
        hit.distance = sweep.distance;
        hit.normal = sweep.normal;
        hit.point = sweep.outcome == SweepOutcome::Hit ? sweep.point : Vector3(0.0f);
        if (count < results.size()) {
            results[count++] = hit;
            return;
        }
        // Full: keep the nearest hits, the ones a caller looking ahead needs.
        std::size_t farthest = 0;
        for (std::size_t i = 1; i < count; ++i) {
            if (results[i].distance > results[farthest].distance) {
                farthest = i;
            }
        }
        if (hit.distance < results[farthest].distance) {
            results[farthest] = hit;
        }
    }

    const std::vector<ColliderRecord>& records;
    const OrientedBox& query;
    Vector3 direction;
    float maxDistance;
    std::uint32_t layerMask;
    bool hitTriggers;
    std::span<RaycastHit> results;
    std::size_t count = 0;
};

}  // namespace

bool PhysicsWorld::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) {
    Impl& s = *impl_;
    hit = RaycastHit{};
    if (s.tree.m_root == nullptr) {
        return false;
    }
    const btVector3 from = ToBullet(origin);
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
    }
    unsigned int signs[3] = {inverse[0] < 0.0f, inverse[1] < 0.0f, inverse[2] < 0.0f};
    const btVector3 zero(0.0f, 0.0f, 0.0f);
    NearestRay policy(s.colliders, origin, direction, maxDistance, layerMask, hitTriggers, hit);
    s.tree.rayTestInternal(s.tree.m_root, from, from, inverse, signs, maxDistance, zero, zero,
                           s.stack, policy);
    if (hit.collider == nullptr) {
        return false;
    }
    hit.point = origin + direction * hit.distance;
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    constexpr const char* kQuery = "Physics::Raycast";
    RequireFinite(origin, kQuery, "origin");
    const Vector3 unit = RequireDirection(direction, kQuery);
    RequireDistance(maxDistance, kQuery);
    SyncQueries();
    return CastRay(origin, unit, maxDistance, layerMask, HitsTriggers(triggers), hit);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                             std::span<BoxCollider*> results, const Quaternion& orientation,
                             std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    constexpr const char* kQuery = "Physics::OverlapBoxNonAlloc";
    if (results.empty()) {
        Fail(kQuery, "results buffer is empty");
    }
    RequireFinite(center, kQuery, "center");
    RequireExtents(halfExtents, kQuery);
    RequireOrientation(orientation, kQuery);
    SyncQueries();
    Impl& s = *impl_;
    const OrientedBox query = OrientedBox::FromPose(center, orientation, halfExtents);
    const btDbvtVolume volume = btDbvtVolume::FromCE(
        ToBullet(center), ToBullet(query.AabbExtents() + Vector3(Physics::kTouchTolerance)));
    OverlapCollector policy(s.colliders, query, layerMask, HitsTriggers(triggers), results);
    s.tree.collideTVNoStackAlloc(s.tree.m_root, volume, s.stack, policy);
    return static_cast<int>(policy.count);
}

int PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents,
                          const Vector3& direction, std::span<RaycastHit> results,
                          const Quaternion& orientation, float maxDistance, std::uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    constexpr const char* kQuery = "Physics::BoxCastNonAlloc";
    if (results.empty()) {
        Fail(kQuery, "results buffer is empty");
    }
    RequireFinite(center, kQuery, "center");
    RequireExtents(halfExtents, kQuery);
    const Vector3 unit = RequireDirection(direction, kQuery);
    RequireOrientation(orientation, kQuery);
    RequireDistance(maxDistance, kQuery);
    SyncQueries();
    Impl& s = *impl_;
    const OrientedBox query = OrientedBox::FromPose(center, orientation, halfExtents);
    // Swept bounds: the box at the start and at the end; an infinite cast reaches infinity
    // only along the axes it actually moves on.
    const Vector3 reach = query.AabbExtents() + Vector3(Physics::kTouchTolerance);
    Vector3 low = center - reach;
    Vector3 high = center + reach;
    for (int i = 0; i < 3; ++i) {
        if (unit[i] != 0.0f) {
            const float travel = unit[i] * maxDistance;
            (travel < 0.0f ? low : high)[i] += travel;
        }
    }
    const btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(low), ToBullet(high));
    SweepCollector policy(s.colliders, query, unit, maxDistance, layerMask, HitsTriggers(triggers),
                          results);
    s.tree.collideTVNoStackAlloc(s.tree.m_root, volume, s.stack, policy);
    return static_cast<int>(policy.count);
}

void PhysicsWorld::RaycastBatch(std::span<const RaycastCommand> commands,
                                std::span<RaycastHit> results) {
    constexpr const char* kQuery = "RaycastCommand::ScheduleBatch";
    if (results.size() < commands.size()) {
        Fail(kQuery, "results buffer holds " + std::to_string(results.size()) + " hits for " +
                         std::to_string(commands.size()) + " commands");
    }
    // Messages are only built on failure, so a good batch allocates nothing.
    const auto fail = [&](std::size_t index, const std::string& problem) {
        Fail(kQuery, "command " + std::to_string(index) + ": " + problem);
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const RaycastCommand& command = commands[i];
        if (!IsFinite(command.from)) {
            fail(i, "from is not finite");
        }
        if (!IsFinite(command.direction) || !IsUsableDirection(command.direction)) {
            fail(i, "direction is zero or not finite");
        }
        if (!(command.distance >= 0.0f)) {
            fail(i, "distance is negative or NaN");
        }
        if (command.maxHits != 1) {
            fail(i, "maxHits is " + std::to_string(command.maxHits) +
                        "; only the nearest hit (maxHits = 1) is supported");
        }
    }
    SyncQueries();
    const bool hitTriggers = queriesHitTriggers_;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const RaycastCommand& command = commands[i];
        CastRay(command.from, Unit(command.direction), command.distance, command.layerMask,
                hitTriggers, results[i]);
    }
}

}  // namespace engine
