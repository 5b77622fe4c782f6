/*
 * Keeps the lane an enemy car has chosen apart from the lane it is in. SwitchLane sets the target
 * and restarts the two timers, while the update counts them down and finds the current lane again
 * from the car's position. The two indices therefore differ until the car has actually moved
 * across, which is what IsSwitchingLane and CanSwitchLane test.
 */
#include "game/car/enemy/EnemyCarPathFinderCommonProperty.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/RoadSystem.h"

namespace game {

namespace {

const RoadSystem& RequireRoad() {
    const RoadSystem* road = RoadSystem::Get();
    if (road == nullptr) {
        throw GameLogicException("需要先载入道路,敌车才能选择车道");
    }
    return *road;
}

}  // namespace

void EnemyCarPathFinderCommonProperty::OnComponentAttach() {
    // Reads the owner's transform, so the owner must be set before the base attach runs. Without a
    // road this throws before anything here has changed.
    targetLaneIndex_ = LaneOfCar();
    SpecificEntityComponentBase::OnComponentAttach();
    targetPositionX_ = OwnerEntityType()->CachedTransform()->Position().x;
    // Known at once, so a path finder attached in the same frame does not take the car for
    // one that is still on its way to its lane.
    currentLaneIndex_ = targetLaneIndex_;
    forbiddenSwitchLaneTimer_ = 0.0f;
    needForceSwitchLaneTimer_ = 0.0f;
}

void EnemyCarPathFinderCommonProperty::OnEntityUpdate(float elapseSeconds,
                                                      float realElapseSeconds) {
    forbiddenSwitchLaneTimer_ -= elapseSeconds;
    needForceSwitchLaneTimer_ -= elapseSeconds;
    currentLaneIndex_ = LaneOfCar();
}

int EnemyCarPathFinderCommonProperty::LaneOfCar() const {
    return RequireRoad().GetLaneIndexForPosition(OwnerEntityType()->CachedTransform()->Position());
}

void EnemyCarPathFinderCommonProperty::SwitchLane(int laneIndex) {
    // Also means that choosing the starting lane keeps the X taken on attach and does not pull the
    // car to the lane's centre.
    if (laneIndex == targetLaneIndex_) {
        return;
    }
    const std::vector<float>& centers = RequireRoad().RoadLaneCenterPositionXArray();
    // Checked before any member is written, so a bad index leaves the previous choice and its
    // timers intact.
    if (laneIndex < 0 || laneIndex >= static_cast<int>(centers.size())) {
        throw std::invalid_argument("EnemyCarPathFinderCommonProperty::SwitchLane: lane " +
                                    std::to_string(laneIndex) + " on a road of " +
                                    std::to_string(centers.size()) + " lanes");
    }
    const EnemyCarPathFindProperty& property =
        OwnerEntityType()->EnemyCarSetting().PathFindProperty();
    targetLaneIndex_ = laneIndex;
    targetPositionX_ = centers[static_cast<std::size_t>(laneIndex)];
    forbiddenSwitchLaneTimer_ = property.SwitchLaneMinInterval();
    needForceSwitchLaneTimer_ = engine::Random::Range(property.ForceChangeLaneMinInterval(),
                                                      property.ForceChangeLaneMaxInterval());
}

void EnemyCarPathFinderCommonProperty::Clear() {
    // Lane 0 is a real lane, not a marker for none; attaching sets all of these fields again.
    targetPositionX_ = 0.0f;
    targetLaneIndex_ = 0;
    currentLaneIndex_ = 0;
    forbiddenSwitchLaneTimer_ = 0.0f;
    needForceSwitchLaneTimer_ = 0.0f;
}

}  // namespace game
