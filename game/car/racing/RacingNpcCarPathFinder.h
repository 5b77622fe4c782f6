#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/car/LaneScratch.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class RacingNpcCarPathFindParameter;

// A racing opponent's lane choice: it leaves a lane with a static obstacle close ahead for the
// nearest lane with more room, and weaves to a random reachable lane at random intervals. The
// control input steers to TargetPositionX. The per-lane distances come from the car's
// CarLaneContentDetector (CarBaseEntity::DetectLaneObstacles); without one every lane looks
// free.
//
// A current lane with a static obstacle within startAvoidCollideDistance ahead and no lane with
// more room is a content error (obstacles across every lane): GameLogicException. Needs the
// road system with its lanes laid out and the road setting (GameLogicException otherwise).
class RacingNpcCarPathFinder : public SpecificEntityComponentBase<RacingNpcCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    // Before the speed phases and the control input, which hands this frame's choice to the
    // side movement.
    std::int32_t Priority() const override { return EntityComponentPriority::BeforeSpeedUpdater; }

    // The lane whose centre is nearest to the car, as this frame's update found it.
    int CurrentLaneIndex() const { return currentLaneIndex_; }
    int TargetLaneIndex() const { return targetLaneIndex_; }
    // World X the car steers to: the chosen lane's centre, or where the car stood on attach.
    float TargetPositionX() const { return targetPositionX_; }
    // Seconds until a random weave is due; at or below 0 once it is.
    float RandomSwitchLaneTimer() const { return randomSwitchLaneTimer_; }
    bool NeedRandomSwitchLane() const { return randomSwitchLaneTimer_ <= 0.0f; }

    // Aims at the lane's centre and draws the time to the next weave. The lane already aimed at
    // changes nothing, timer included. A lane the road lacks is std::invalid_argument.
    void SwitchLane(int laneIndex);

    // Distances to static obstacles ahead in every lane as the last opponent to update found
    // them, world units.
    static std::span<const float> StaticObstacleDistances() { return staticObstacleDistances_; }

    // Starts in the lane the car stands in, aiming straight ahead.
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    const RacingNpcCarPathFindParameter& PathFindParameter() const;
    // The lane whose centre is nearest to the car root.
    int LaneOfCar() const;
    float NextRandomSwitchLaneTime() const;
    // Refills the shared distances for this car.
    void DetectStaticObstacles();
    void AvoidStaticObstacle();
    void SwitchToRandomLane();

    // One buffer serves every opponent; each refills it right before reading it. Sized to the
    // road setting's lanes by the first opponent and kept.
    static inline std::vector<float> staticObstacleDistances_ = MakeLaneScratch();

    int currentLaneIndex_ = 0;
    int targetLaneIndex_ = 0;
    float targetPositionX_ = 0.0f;
    // Left to fall below 0 while a drawn weave changes nothing: only its sign matters then.
    float randomSwitchLaneTimer_ = 0.0f;
};

}  // namespace game
