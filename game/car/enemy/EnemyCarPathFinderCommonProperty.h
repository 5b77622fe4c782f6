#pragma once

#include <cstdint>

#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// An enemy car's lane state, shared by whichever path finder mood the car is in: the lane it
// chose and the X it steers to, the lane it is in now, and the two timers that pace its lane
// choices. Needs the road system with its lanes laid out (GameLogicException otherwise).
class EnemyCarPathFinderCommonProperty : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    // Before the path finder, so it sees this frame's lane and timers.
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // World X the car steers to: the chosen lane's centre, or where the car stood on attach.
    float TargetPositionX() const { return targetPositionX_; }
    int TargetLaneIndex() const { return targetLaneIndex_; }
    // The lane whose centre is nearest to the car now.
    int CurrentLaneIndex() const { return currentLaneIndex_; }
    // Seconds until another lane may be chosen; below 0 once it may.
    float ForbiddenSwitchLaneTimer() const { return forbiddenSwitchLaneTimer_; }
    // Seconds until a random weave is due; below 0 once it is.
    float NeedForceSwitchLaneTimer() const { return needForceSwitchLaneTimer_; }

    // The last choice has run its minimum time and the car has reached that lane.
    bool CanSwitchLane() const {
        return forbiddenSwitchLaneTimer_ <= 0.0f && targetLaneIndex_ == currentLaneIndex_;
    }
    bool NeedForceSwitchLane() const { return needForceSwitchLaneTimer_ <= 0.0f; }
    bool IsSwitchingLane() const { return targetLaneIndex_ != currentLaneIndex_; }

    // Chooses the lane: the car steers to its centre, no other lane may be chosen for the
    // setting's switchLaneMinInterval, and the next random weave falls due at a random time
    // between forceChangeLaneMinInterval and forceChangeLaneMaxInterval. Choosing the lane
    // already chosen changes nothing. A lane the road lacks is std::invalid_argument.
    void SwitchLane(int laneIndex);

    // Starts in the lane the car stands in, aiming straight ahead; both timers already run out.
    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    // The lane whose centre is nearest to the car root.
    int LaneOfCar() const;

    float targetPositionX_ = 0.0f;
    int targetLaneIndex_ = 0;
    int currentLaneIndex_ = 0;
    // Both left to fall below 0: only their sign matters.
    float forbiddenSwitchLaneTimer_ = 0.0f;
    float needForceSwitchLaneTimer_ = 0.0f;
};

}  // namespace game
