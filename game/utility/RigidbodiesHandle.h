#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

// A snapshot of some rigid bodies' places in the scene (parent, local position, rotation and
// scale), so that loose objects sent flying can be put back when their content is reused.
// Owned by whoever recorded it. Entry i of every list belongs to entry i of Rigidbodies().
class RigidbodiesHandle {
public:
    using ResetCallback = std::function<void(engine::Rigidbody& rigidbody)>;

    const std::vector<engine::Rigidbody*>& Rigidbodies() const { return rigidbodies_; }
    const std::vector<engine::Vector3>& OriginPositions() const { return originPositions_; }
    const std::vector<engine::Quaternion>& OriginRotations() const { return originRotations_; }
    const std::vector<engine::Vector3>& OriginLocalScales() const { return originLocalScales_; }
    const std::vector<engine::Transform*>& OriginParents() const { return originParents_; }

    // Forgets any earlier snapshot and records every body of content, in order. A null entry
    // keeps its place and is skipped by ResetRigidbodies.
    void RecordRigidbodies(std::span<engine::Rigidbody* const> content);
    // Makes room for a recording of up to count bodies, so that recording allocates nothing.
    void Reserve(std::size_t count);

    // Puts every recorded body that still exists back under its recorded parent at its
    // recorded local pose and scale, with zero velocities and asleep, then calls resetCallback
    // (when given) with it. A body whose object was destroyed, or is being destroyed, is
    // skipped; a body whose recorded parent is gone becomes a root.
    void ResetRigidbodies(const ResetCallback& resetCallback = nullptr);

private:
    // Fills liveObjects_ from one pass over the world: a recorded id whose object is gone or
    // being destroyed stays null.
    void FindLiveObjects();

    std::vector<engine::Rigidbody*> rigidbodies_;
    std::vector<engine::Vector3> originPositions_;
    std::vector<engine::Quaternion> originRotations_;
    std::vector<engine::Vector3> originLocalScales_;
    std::vector<engine::Transform*> originParents_;
    // Object instance ids of each body and of its parent (0 for none). Pointers to objects
    // freed since the recording must not be followed, and ids are never reused, so the reset
    // looks the objects up by id first.
    std::vector<std::uint64_t> rigidbodyObjectIds_;
    std::vector<std::uint64_t> originParentObjectIds_;
    // The distinct non-zero ids above, ascending, and for each entry of the two id lists its
    // place in them (kNoSlot for id 0). Built by the recording, so a reset only fills
    // liveObjects_ (one per distinct id) and allocates nothing.
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::vector<std::uint64_t> distinctIds_;
    std::vector<std::size_t> rigidbodySlots_;
    std::vector<std::size_t> originParentSlots_;
    std::vector<engine::GameObject*> liveObjects_;
};

}  // namespace game
