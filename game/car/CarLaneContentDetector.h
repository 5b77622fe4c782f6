#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/NativeArray.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastCommand.h"
#include "game/car/CarBaseEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Answers what lies around the car lane by lane, for cars that choose a lane: how far the car
// can move sideways before something on the given layers blocks it, and how much free road
// there is ahead in every lane it can reach. It does nothing on its own each frame; the car
// asks it (CarBaseEntity::DetectLaneObstacles).
//
// The sideways scans are rays along the body box's length, just above the road, so they meet
// anything standing on the road at the car's side; the car's own body box is switched off
// while they run. Both queries need the road system with its lanes laid out and the road
// setting (GameLogicException otherwise), and the component attached (std::logic_error).
class CarLaneContentDetector : public SpecificEntityComponentBase<CarBaseEntity> {
public:
    // Rays of a sideways scan, spread evenly from the rear of the body box to its front.
    static constexpr int RayCount = 10;
    // Height of the sideways rays above the road, world units.
    static constexpr float kSideScanHeight = 0.1f;
    // Reach of the sideways rays, world units: wider than any road.
    static constexpr float kSideScanLength = 100.0f;
    // Half height and half depth of the box swept ahead along each lane, world units; the half
    // width is half a lane.
    static constexpr float kLaneCastHalfHeight = 2.0f;
    static constexpr float kLaneCastHalfDepth = 0.1f;

    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

    // The outermost lanes the car can reach sideways without meeting anything on the layer
    // mask: leftLaneIndex the lowest, rightLaneIndex the highest, every lane when nothing is
    // in the way. A blocker takes its own lane and everything beyond it away, so a blocker
    // touching the car's side leaves left above right (no lane reachable).
    void FindFarthestAvailableLeftAndRightLane(std::uint32_t layer, int& leftLaneIndex,
                                               int& rightLaneIndex);
    // Free distance ahead in every lane, world units, up to detectLength, against the layer
    // mask: how far a thin lane-wide box swept forward from the rear of the body box travels
    // before it meets something. 0 for lanes the car cannot reach sideways.
    // resultDistances takes one entry per lane of the road setting (std::invalid_argument
    // otherwise).
    void DetectLaneObstacles(std::uint32_t layer, float detectLength,
                             std::span<float> resultDistances);

private:
    // A box cast per lane may meet several cars; ten is more than a lane holds within the
    // detect length, and one buffer serves every car.
    static inline std::array<engine::RaycastHit, 10> boxCastResults_{};

    // The nearest hit of a sideways scan along direction, into hitPoint; false when nothing
    // blocks that side.
    bool SideScan(const engine::Transform& volume, const engine::Vector3& direction,
                  std::uint32_t layer, engine::Vector3& hitPoint);
    void RequireAttached() const;

    // Borrowed from the car's pool while attached.
    engine::NativeArray<engine::RaycastCommand>* raycastCommands = nullptr;
    engine::NativeArray<engine::RaycastHit>* raycastHits = nullptr;
};

}  // namespace game
