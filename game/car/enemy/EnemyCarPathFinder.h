#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/car/LaneScratch.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class EnemyCarPathFinderCommonProperty;
class EnemyCarPathFindProperty;

// An enemy car's lane choice. This base keeps the car off static obstacles and weaves at
// random; its two moods, EnemyCarAvoidCollidePathFinder and EnemyCarCollideNpcPathFinder,
// add how the car treats traffic. The moods share this class's id, so a car is in one at a
// time. The lane state lives in the car's EnemyCarPathFinderCommonProperty; without it the
// path finder does nothing. The per-lane distances come from the car's
// CarLaneContentDetector; without one every lane looks free.
//
// A current lane with a static obstacle within avoidCollideDistance ahead and no lane with
// more room is a content error (obstacles across every lane): GameLogicException.
class EnemyCarPathFinder : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const final { return UniqueId(); }
    // After the lane state has counted this frame's time and found the car's lane, and before
    // the control input hands the chosen lane to the side movement.
    std::int32_t Priority() const final { return EntityComponentPriority::BeforeSpeedUpdater; }

    // The lane state's, -1 without it.
    int CurrentLaneIndex() const;
    int TargetLaneIndex() const;
    // The lane state's, false without it.
    bool CanSwitchLane() const;
    bool NeedForceSwitchLane() const;
    // Forwards to the lane state; nothing without it.
    void SwitchLane(int laneIndex);

    // Dodges static obstacles; the moods run this first.
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

protected:
    EnemyCarPathFinder() = default;

    const EnemyCarPathFindProperty& PathFindProperty() const;
    EnemyCarPathFinderCommonProperty* CommonProperty() const;

    // Refills distances with the free road ahead in every lane against the layer mask, over
    // the setting's laneContentDetectRayLength, and returns them. The buffer is sized to the
    // road setting's lanes on first use and kept; every lane starts at the full length, so a
    // car without a lane content detector finds the road clear rather than reading another
    // car's distances.
    std::span<const float> DetectLaneObstacles(std::uint32_t layer, std::vector<float>& distances);
    // Refills the static obstacle distances shared by every enemy car.
    std::span<const float> DetectStaticObstacles();
    // Distances to static obstacles as this frame's update found them.
    static std::span<const float> StaticObstacleDistances() { return staticObstacleDistances_; }

    // A random weave: a uniformly random lane among those the car can reach from its lane
    // without crossing a lane with a static obstacle within avoidCollideDistance. Drawing the
    // current lane changes nothing, so the weave is tried again on the next frame. Reads the
    // static obstacle distances of this frame's update.
    void SwitchToRandomLane();

private:
    // One buffer serves every enemy car; each refills it right before reading it.
    static inline std::vector<float> staticObstacleDistances_ = MakeLaneScratch();
};

}  // namespace game
