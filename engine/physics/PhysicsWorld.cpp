/*
 * Mirrors colliders and bodies into a tree for queries and a Bullet world for simulation, and
 * carries poses both ways around each fixed step. Registered objects remember their slot in the
 * record arrays, so a removal must also correct the record that fills the gap. Changes to
 * colliders, bodies and layers raise flags or reset versions; Step then runs SyncSimulation, one
 * Bullet step and WriteBackBodies, in that order. Stored transform versions tell outside moves
 * apart from those the step wrote itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FatVolumeOf;
using physics_detail::FromBullet;
using physics_detail::PoseOf;
using physics_detail::RequireFinite;
using physics_detail::SimRole;
using physics_detail::ToBullet;
using physics_detail::Watch;

// --- Lifetime --------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Instance() {
    // Built on first use and destroyed at program exit. The destructor clears the world pointer of
    // whatever is still registered, so a collider destroyed later does not call into a dead world.
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::Install() {
    MainLoop::Instance().SetPhysicsStepHook(
        [](float fixedDeltaTime) { PhysicsWorld::Instance().Step(fixedDeltaTime); });
}

PhysicsWorld::PhysicsWorld() {
    // All bits set means that every pair of layers collides. The matrix is filled before Impl
    // receives it.
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xFFFFFFFFu);
    impl_ = std::make_unique<Impl>(layerMatrix_);
    impl_->world.setGravity(ToBullet(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    DetachAll();
}

void PhysicsWorld::Reset() {
    // Works on the old Impl, so it must come before impl_.reset(). Objects detached here stay
    // unregistered until they are added again.
    DetachAll();
    impl_.reset();
    gravity_ = kDefaultGravity;
    queriesHitTriggers_ = true;
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), 0xFFFFFFFFu);
    filtersDirty_ = false;
    ownersDirty_ = false;
    simulatedTime_ = 0.0;
    queryCounts_ = QueryCounts{};
    impl_ = std::make_unique<Impl>(layerMatrix_);
    impl_->world.setGravity(ToBullet(gravity_));
}

void PhysicsWorld::DetachAll() {
    Impl& s = *impl_;
    for (ColliderRecord& r : s.colliders) {
        // Bullet keeps plain pointers to its objects, so static ones leave the world before
        // colliders.clear() drops the records holding them.
        if (r.role == SimRole::Static) {
            s.world.removeCollisionObject(r.object.get());
        }
        r.collider->world_ = nullptr;
        r.collider->slot_ = -1;
    }
    for (BodyRecord& b : s.bodies) {
        s.TakeOutOfWorld(b);
        btCompoundShape& compound = *b.rigidbody->shape_;
        // The compound does not own its child shapes, so it is emptied before the collider records
        // go. Taking the last child each time leaves the other indices unchanged.
        while (compound.getNumChildShapes() > 0) {
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        }
        b.rigidbody->world_ = nullptr;
        b.rigidbody->slot_ = -1;
        s.KeepMembers(b.members);
    }
    s.colliders.clear();
    s.watches.clear();
    s.bodies.clear();
    s.tree.clear();
}

// --- Registration ----------------------------------------------------------------------------

void PhysicsWorld::AddCollider(BoxCollider& collider) {
    // Adding twice would leave two records for one collider, with only the later slot remembered.
    if (collider.world_ != nullptr) {
        return;
    }
    Impl& s = *impl_;
    const int slot = static_cast<int>(s.colliders.size());
    ColliderRecord& r = s.colliders.emplace_back();
    r.collider = &collider;
    r.box = collider.WorldBox();
    r.leaf = s.tree.insert(FatVolumeOf(r.box), nullptr);
    // The leaf carries the slot, so a leaf found in the tree leads straight to its record. Only
    // the tree is filled here; SyncSimulation decides the collider's role in the simulation.
    r.leaf->dataAsInt = slot;
    // watches runs parallel to colliders: the same slot means the same collider in both.
    s.watches.push_back(Watch{&collider.GetTransform(), collider.GetTransform().WorldVersion()});
    collider.world_ = this;
    collider.slot_ = slot;
}

// The collider must be registered, since its slot is used unchecked. The last record fills the
// gap: with 5 colliders, removing slot 1 moves record 4 there, and its leaf and collider then get
// the new number.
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
    // The simulation has its own mark because a query may refresh the watch before the next step
    // runs.
    s.colliders[slot].simDirty = true;
}

// Registers the body without putting it into the Bullet world, which is left to SyncSimulation.
void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.world_ != nullptr) {
        return;
    }
    Impl& s = *impl_;
    body.world_ = this;
    body.slot_ = static_cast<int>(s.bodies.size());
    BodyRecord& b = s.bodies.emplace_back();
    b.rigidbody = &body;
    b.members = s.TakeMembers();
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
        // With the role back at None, the next SyncSimulation finds a mismatch for a solid box and
        // attaches it again, as static or to another registered body.
        r.role = SimRole::None;
        r.body = nullptr;
        r.simDirty = true;
    }
    btCompoundShape& compound = *body.shape_;
    while (compound.getNumChildShapes() > 0) {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    s.KeepMembers(b.members);
    const std::size_t last = s.bodies.size() - 1;
    if (slot != last) {
        s.bodies[slot] = std::move(s.bodies[last]);
        // The moved record's body must learn its new slot, or later lookups would reach the wrong
        // record.
        s.bodies[slot].rigidbody->slot_ = static_cast<int>(slot);
    }
    s.bodies.pop_back();
    body.world_ = nullptr;
    body.slot_ = -1;
}

void PhysicsWorld::MarkBodyChanged(Rigidbody& body) {
    // Only a flag, so several changes between two steps lead to one Rebuild.
    impl_->RecordOf(body).rebuild = true;
}

// --- Settings --------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    RequireFinite(gravity, "PhysicsWorld::SetGravity", "gravity");
    gravity_ = gravity;
    impl_->world.setGravity(ToBullet(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake up with the old gravity.
    for (BodyRecord& b : impl_->bodies) {
        // Bodies that ignore gravity are passed over, so a new world value does not switch it on
        // for them.
        if (b.rigidbody->UseGravity()) {
            b.rigidbody->body_->setGravity(ToBullet(gravity));
        }
    }
}

namespace {

void RequireLayer(int layer, const char* what) {
    // A layer is both a row index and a shift count, and shifting a 32-bit value by 32 or more is
    // undefined.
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
        // Both rows are written to keep the matrix symmetric: for layers 2 and 5, bit 5 of row 2
        // and bit 2 of row 5 change together.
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
        // Going through the pair setter updates the other rows too. Mask 9 for layer 3 leaves it
        // colliding with layers 0 and 3, and clears bit 3 in the remaining rows.
        SetLayerCollision(layer, other, ((mask >> other) & 1u) != 0);
    }
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

int PhysicsWorld::SimulatedBodyCount() const {
    // Bodies that are registered but currently out of the Bullet world do not count.
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                          [](const BodyRecord& b) { return b.inWorld; }));
}

float PhysicsWorld::InterpolationAlpha() const {
    // The part of a fixed step by which scaled time has passed the simulation: at 1.015 s, with
    // 1.00 s simulated and steps of 0.02 s, it is 0.75.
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
        // Noted before stepping because a body may fall asleep during the step, and its last
        // movement must still be written back.
        b.awakeBeforeStep = b.inWorld && b.rigidbody->body_->isActive();
    }
    // No substeps: exactly one step of fixedDeltaTime, the main loop owns the fixed rate.
    impl_->world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    WriteBackBodies();
    simulatedTime_ += fixedDeltaTime;
}

void PhysicsWorld::SyncSimulation() {
    Impl& s = *impl_;
    // A newly added body can become the owner of colliders that did not change themselves, so this
    // flag makes the loop check all of them once.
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
        // Triggers keep role None and so stay out of the simulation. A Rigidbody not registered
        // with this world does not count as an owner, and its boxes become static.
        if (!collider.IsTrigger()) {
            Rigidbody* attached = collider.AttachedRigidbody();
            owner = attached != nullptr && attached->world_ == this ? attached : nullptr;
            role = owner != nullptr ? SimRole::Member : SimRole::Static;
        }
        if (role != r.role || owner != r.body) {
            s.Detach(r);
            s.Attach(r, role, owner);
        } else if (changed) {
            // simLayer still holds the old layer here; it is overwritten only after this
            // comparison.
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
        // Taking the body out and putting it back is how a new layer reaches the simulation.
        if (rb.GetGameObject().Layer() != b.layer) {
            s.TakeOutOfWorld(b);
            s.PutInWorld(b);
        }
        const Transform& transform = rb.GetTransform();
        if (transform.WorldVersion() != b.version) {
            // Bullet places a body by its centre of mass, and principal_ leads there from the
            // object's pose. An unrotated object at height 2 with an offset of 0.5 up is placed at
            // 2.5.
            const btTransform pose = PoseOf(transform) * ToBullet(rb.principal_);
            if (rb.IsKinematic()) {
                // Only the target pose: Bullet derives the kinematic velocity from the move.
                rb.body_->setWorldTransform(pose);
            } else {
                rb.body_->setCenterOfMassTransform(pose);
                // A sleeping body would otherwise stay asleep at its new place, even in mid-air.
                rb.body_->activate(true);
                rb.currentPose_ = RigidbodyPose{transform.Position(), transform.Rotation()};
                // Equal poses leave nothing to blend, so the jump is not smeared over a frame.
                rb.previousPose_ = rb.currentPose_;
            }
            // Remembering the version keeps the same move from being applied again at the next
            // step.
            b.version = transform.WorldVersion();
            rb.poseVersion_ = b.version;
        }
    }
    // Runs after the loops above, so boxes and bodies attached in this pass are present. Many
    // matrix edits cost one pass.
    if (filtersDirty_) {
        s.RefilterAll();
        filtersDirty_ = false;
    }
}

void PhysicsWorld::WriteBackBodies() {
    Impl& s = *impl_;
    for (BodyRecord& b : s.bodies) {
        Rigidbody& rb = *b.rigidbody;
        // Kinematic bodies follow their transform, so nothing flows back from Bullet.
        if (!b.inWorld || rb.IsKinematic()) {
            continue;
        }
        rb.ClampAngularVelocity();
        // Asleep before and after the step means no movement. Levelling the poses ends the blend
        // left over from the step in which the body fell asleep.
        if (!b.awakeBeforeStep && !rb.body_->isActive()) {
            rb.previousPose_ = rb.currentPose_;
            continue;
        }
        // Undoes the offset applied in SyncSimulation: a centre of mass at 2.5 with an offset of
        // 0.5 gives the object height 2 again.
        const RigidbodyPose pose =
            FromBullet(rb.body_->getWorldTransform() * ToBullet(rb.principal_).inverse());
        rb.previousPose_ = rb.currentPose_;
        rb.currentPose_ = pose;
        Transform& transform = rb.GetTransform();
        transform.SetPositionAndRotation(pose.position, pose.rotation);
        // Read after the write, so SyncSimulation does not mistake the step's own result for a
        // teleport.
        b.version = transform.WorldVersion();
        rb.poseVersion_ = b.version;
        // The members moved with the body; that is no change of their place in it.
        for (BoxCollider* member : b.members) {
            // Only the simulation's version is brought up to date; the watches keep the old one,
            // so queries still notice that these boxes moved.
            s.RecordOf(*member).simVersion = member->GetTransform().WorldVersion();
        }
    }
}

}  // namespace engine
