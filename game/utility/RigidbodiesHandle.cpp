/*
 * Records where a set of rigid bodies sits in the hierarchy and puts them back later, even if some
 * objects were destroyed in between. RecordRigidbodies fills parallel lists, then merges the
 * object ids of bodies and parents into one sorted list and gives each entry a slot in it.
 * ResetRigidbodies has FindLiveObjects match the world's objects against that list, and reads the
 * slots to learn which stored pointers may still be followed. Before any recording the lists are
 * empty and a reset changes nothing.
 */
#include "game/utility/RigidbodiesHandle.h"

#include <algorithm>
#include <memory>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {
namespace {

// The place of id among the ascending distinct ids.
std::size_t SlotOf(const std::vector<std::uint64_t>& distinctIds, std::uint64_t id) {
    // An id that is not in the list gives the place of the next larger one, or the size if there
    // is none, so a caller unsure of the id must check the slot.
    return static_cast<std::size_t>(std::lower_bound(distinctIds.begin(), distinctIds.end(), id) -
                                    distinctIds.begin());
}

// Whether the component is still one of the object's own and not on its way out.
bool StillAttached(const engine::GameObject& object, const engine::Rigidbody* rigidbody) {
    // The stored pointer is only compared, not followed, because its body may have been freed;
    // IsDestroying is asked of the matching component in the object's own list.
    const auto& components = object.Components();
    return std::any_of(components.begin(), components.end(), [rigidbody](const auto& component) {
        return component.get() == rigidbody && !component->IsDestroying();
    });
}

}  // namespace

void RigidbodiesHandle::Reserve(std::size_t count) {
    rigidbodies_.reserve(count);
    originPositions_.reserve(count);
    originRotations_.reserve(count);
    originLocalScales_.reserve(count);
    originParents_.reserve(count);
    rigidbodyObjectIds_.reserve(count);
    originParentObjectIds_.reserve(count);
    // Each body brings up to two ids, its own and its parent's, so 10 bodies can need 20 places
    // here and in liveObjects_.
    distinctIds_.reserve(2 * count);
    rigidbodySlots_.reserve(count);
    originParentSlots_.reserve(count);
    liveObjects_.reserve(2 * count);
}

void RigidbodiesHandle::RecordRigidbodies(std::span<engine::Rigidbody* const> content) {
    rigidbodies_.assign(content.begin(), content.end());
    originPositions_.clear();
    originRotations_.clear();
    originLocalScales_.clear();
    originParents_.clear();
    rigidbodyObjectIds_.clear();
    originParentObjectIds_.clear();
    // One allocation per list, at most, for the whole recording.
    Reserve(rigidbodies_.size());
    for (engine::Rigidbody* rigidbody : rigidbodies_) {
        if (rigidbody == nullptr) {
            // Placeholders keep index i aligned across all lists. The id 0 becomes kNoSlot below,
            // which makes the reset pass over the entry.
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
    // For example, bodies 7 and 4 under a common parent 3 give 7, 4, 3, 3, which sorts and shrinks
    // to 3, 4, 7; the body slots are then 2 and 1, and both parent slots are 0.
    distinctIds_.clear();
    for (const std::vector<std::uint64_t>* ids : {&rigidbodyObjectIds_, &originParentObjectIds_}) {
        for (std::uint64_t id : *ids) {
            if (id != 0) {
                distinctIds_.push_back(id);
            }
        }
    }
    std::sort(distinctIds_.begin(), distinctIds_.end());
    distinctIds_.erase(std::unique(distinctIds_.begin(), distinctIds_.end()), distinctIds_.end());
    const auto slotsOf = [this](const std::vector<std::uint64_t>& ids,
                                std::vector<std::size_t>& slots) {
        slots.clear();
        for (std::uint64_t id : ids) {
            slots.push_back(id != 0 ? SlotOf(distinctIds_, id) : kNoSlot);
        }
    };
    slotsOf(rigidbodyObjectIds_, rigidbodySlots_);
    slotsOf(originParentObjectIds_, originParentSlots_);
    liveObjects_.assign(distinctIds_.size(), nullptr);
}

void RigidbodiesHandle::ResetRigidbodies(const ResetCallback& resetCallback) {
    // Has to run before the loop, which trusts liveObjects_ to tell which recorded objects still
    // exist.
    FindLiveObjects();
    for (std::size_t i = 0; i < rigidbodies_.size(); ++i) {
        const std::size_t bodySlot = rigidbodySlots_[i];
        engine::GameObject* body = bodySlot != kNoSlot ? liveObjects_[bodySlot] : nullptr;
        // A living object is not proof enough: the body may have been removed from it since the
        // recording.
        if (body == nullptr || !StillAttached(*body, rigidbodies_[i])) {
            continue;
        }
        engine::Rigidbody& rigidbody = *rigidbodies_[i];
        const std::size_t parentSlot = originParentSlots_[i];
        // The recorded parent pointer is used only if the parent's object was found alive.
        engine::Transform* parent = parentSlot != kNoSlot && liveObjects_[parentSlot] != nullptr
                                        ? originParents_[i]
                                        : nullptr;
        engine::Transform& transform = rigidbody.GetTransform();
        // The parent goes first because the pose and scale below are relative to it, and they
        // overwrite whatever the change of parent did to the local values.
        transform.SetParent(parent, false);
        transform.SetLocalPositionAndRotation(originPositions_[i], originRotations_[i]);
        transform.SetLocalScale(originLocalScales_[i]);
        rigidbody.SetVelocity(engine::Vector3(0.0f));
        rigidbody.SetAngularVelocity(engine::Vector3(0.0f));
        rigidbody.Sleep();
        // Called last, so the callback sees the restored body and may change any of it, for
        // instance wake it.
        if (resetCallback) {
            resetCallback(rigidbody);
        }
    }
}

void RigidbodiesHandle::FindLiveObjects() {
    // Pointers left from an earlier reset may name objects freed since, so they are dropped before
    // the search.
    std::fill(liveObjects_.begin(), liveObjects_.end(), nullptr);
    if (distinctIds_.empty()) {
        return;
    }
    // Most useful when the recorded ids lie close together: objects outside this span are passed
    // over without a binary search. front and back need a non-empty list, hence the return above.
    const std::uint64_t lowest = distinctIds_.front();
    const std::uint64_t highest = distinctIds_.back();
    for (const std::unique_ptr<engine::GameObject>& object : engine::World::Instance().Objects()) {
        const std::uint64_t id = object->InstanceId();
        if (id < lowest || id > highest || object->IsDestroying()) {
            continue;
        }
        const std::size_t slot = SlotOf(distinctIds_, id);
        // An id within the span need not be a recorded one. With 3, 7, 9 recorded, an object with
        // id 8 lands on slot 2, which holds 9, and is ignored.
        if (slot < distinctIds_.size() && distinctIds_[slot] == id) {
            liveObjects_[slot] = object.get();
        }
    }
}

}  // namespace game
