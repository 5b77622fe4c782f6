/*
 * Steers an enemy car out of lanes with a car close ahead until a random time runs out, then swaps
 * itself for EnemyCarCollideNpcPathFinder. Each update lets the base class act first, measures the
 * room per lane, and passes it to AvoidCollideCar when the current lane is too tight. That method
 * picks a side and lets SearchLane walk it lane by lane. The distance buffer is shared between
 * enemy cars, so its contents hold only right after a detection.
 */
#include "game/car/enemy/EnemyCarAvoidCollidePathFinder.h"

#include "engine/core/Random.h"
#include "game/car/enemy/EnemyCarCollideNpcPathFinder.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/kernel/GameLayer.h"

namespace game {

void EnemyCarAvoidCollidePathFinder::OnComponentAttach() {
    EnemyCarPathFinder::OnComponentAttach();
    const EnemyCarPathFindProperty& property = PathFindProperty();
    remainedTimer_ = engine::Random::Range(property.AvoidCollideCarMinDuration(),
                                           property.AvoidCollideCarMaxDuration());
    if (CommonProperty() == nullptr) {
        return;
    }
    // The search reads both kinds of distance, and another car may have filled the shared
    // buffers since this car last did.
    DetectStaticObstacles();
    // Unlike the per-frame path, this call does not ask whether the current lane is tight: a car
    // with 50 units of room may still move to a neighbour that also has 50.
    AvoidCollideCar(DetectLaneObstacles(GameLayerMask::EnemyOrNpcCar, avoidCollideCarDistances_));
}

void EnemyCarAvoidCollidePathFinder::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    EnemyCarPathFinder::OnEntityUpdate(elapseSeconds, realElapseSeconds);
    EnemyCarEntity* car = OwnerEntityType();
    if (CommonProperty() != nullptr) {
        const std::span<const float> carDistances =
            DetectLaneObstacles(GameLayerMask::EnemyOrNpcCar, avoidCollideCarDistances_);
        const int current = CurrentLaneIndex();
        if (CanSwitchLane() && current >= 0 && current < static_cast<int>(carDistances.size()) &&
            carDistances[static_cast<std::size_t>(current)] <=
                PathFindProperty().AvoidCollideDistance()) {
            AvoidCollideCar(carDistances);
        }
        if (CanSwitchLane() && NeedForceSwitchLane()) {
            SwitchToRandomLane();
        }
    }
    remainedTimer_ -= elapseSeconds;
    if (remainedTimer_ <= 0.0f) {
        // The owner was read into car earlier, so nothing of this component is touched after
        // RemoveSelf.
        RemoveSelf();
        car->AddComponent(new EnemyCarCollideNpcPathFinder());
    }
}

void EnemyCarAvoidCollidePathFinder::AvoidCollideCar(std::span<const float> carDistances) {
    const int current = CurrentLaneIndex();
    const int laneCount = static_cast<int>(carDistances.size());
    if (current < 0 || current >= laneCount) {
        return;
    }
    // With an even count this is the upper of the two middle lanes: 4 lanes give lane 2.
    const int centerLane = laneCount / 2;
    int direction = 0;
    if (current == centerLane) {
        direction = engine::Random::Range(0, 1) == 0 ? -1 : 1;
    } else {
        direction = centerLane > current ? 1 : -1;
    }
    int lane = SearchLane(carDistances, current, direction);
    if (lane < 0) {
        lane = SearchLane(carDistances, current, -direction);
    }
    if (lane >= 0) {
        SwitchLane(lane);
    }
}

int EnemyCarAvoidCollidePathFinder::SearchLane(std::span<const float> carDistances, int from,
                                               int direction) const {
    const std::span<const float> staticDistances = StaticObstacleDistances();
    const float avoidDistance = PathFindProperty().AvoidCollideDistance();
    const float currentDistance = carDistances[static_cast<std::size_t>(from)];
    const int laneCount = static_cast<int>(carDistances.size());
    for (int lane = from + direction; lane >= 0 && lane < laneCount; lane += direction) {
        const auto i = static_cast<std::size_t>(lane);
        // A lane with less room than the current one ends the walk, because the car would have to
        // cross it. With avoidDistance 10, from lane 1 and room {40, 8, 8, 25}, going up passes
        // lane 2 (8) and returns lane 3 (25); were lane 2 at 5, the result would be -1.
        if (carDistances[i] < currentDistance || i >= staticDistances.size() ||
            staticDistances[i] < avoidDistance) {
            return -1;
        }
        if (carDistances[i] > avoidDistance) {
            return lane;
        }
    }
    return -1;
}

void EnemyCarAvoidCollidePathFinder::Clear() {
    EnemyCarPathFinder::Clear();
    remainedTimer_ = 0.0f;
}

}  // namespace game
