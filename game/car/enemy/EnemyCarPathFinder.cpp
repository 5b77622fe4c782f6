/*
 * Scans the lanes for static obstacles each frame and asks the lane state for another lane when
 * the car's own is blocked. The lane state itself lives in EnemyCarPathFinderCommonProperty, which
 * this code reads and changes through SwitchLane. The random weave does no scan of its own: it
 * reads the static buffer that OnEntityUpdate filled. A derived path finder must therefore run the
 * base update first, before another car's update refills that buffer.
 */
#include "game/car/enemy/EnemyCarPathFinder.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Random.h"
#include "game/car/LaneChoice.h"
#include "game/car/enemy/EnemyCarPathFinderCommonProperty.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLayer.h"
#include "game/kernel/GameLogicException.h"

namespace game {

EnemyCarPathFinderCommonProperty* EnemyCarPathFinder::CommonProperty() const {
    return GetEntityComponent<EnemyCarPathFinderCommonProperty>(
        EnemyCarPathFinderCommonProperty::UniqueId());
}

const EnemyCarPathFindProperty& EnemyCarPathFinder::PathFindProperty() const {
    return OwnerEntityType()->EnemyCarSetting().PathFindProperty();
}

// The -1 falls outside the lane range, so the bounds check in SwitchToRandomLane also covers a car
// without lane state.
int EnemyCarPathFinder::CurrentLaneIndex() const {
    const EnemyCarPathFinderCommonProperty* common = CommonProperty();
    return common != nullptr ? common->CurrentLaneIndex() : -1;
}

int EnemyCarPathFinder::TargetLaneIndex() const {
    const EnemyCarPathFinderCommonProperty* common = CommonProperty();
    return common != nullptr ? common->TargetLaneIndex() : -1;
}

bool EnemyCarPathFinder::CanSwitchLane() const {
    const EnemyCarPathFinderCommonProperty* common = CommonProperty();
    return common != nullptr && common->CanSwitchLane();
}

bool EnemyCarPathFinder::NeedForceSwitchLane() const {
    const EnemyCarPathFinderCommonProperty* common = CommonProperty();
    return common != nullptr && common->NeedForceSwitchLane();
}

void EnemyCarPathFinder::SwitchLane(int laneIndex) {
    if (EnemyCarPathFinderCommonProperty* common = CommonProperty()) {
        common->SwitchLane(laneIndex);
    }
}

std::span<const float> EnemyCarPathFinder::DetectLaneObstacles(std::uint32_t layer,
                                                               std::vector<float>& distances) {
    const RoadSetting* road = SettingUtility::RoadSetting();
    if (road == nullptr) {
        throw GameLogicException("RoadSetting 没有载入");
    }
    // Clamped before the cast, since a negative count would turn into a huge unsigned size.
    const auto laneCount = static_cast<std::size_t>(std::max(road->RoadLaneCount(), 0));
    if (distances.size() != laneCount) {
        distances.resize(laneCount);
    }
    const float length = PathFindProperty().LaneContentDetectRayLength();
    std::fill(distances.begin(), distances.end(), length);
    OwnerEntityType()->DetectLaneObstacles(layer, length, distances);
    return distances;
}

std::span<const float> EnemyCarPathFinder::DetectStaticObstacles() {
    return DetectLaneObstacles(GameLayerMask::StaticRoadObstacle, staticObstacleDistances_);
}

void EnemyCarPathFinder::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    const EnemyCarPathFinderCommonProperty* common = CommonProperty();
    if (common == nullptr) {
        return;
    }
    // Scanned before the early return below, so the shared buffer holds this car's distances even
    // while it is changing lanes.
    const std::span<const float> distances = DetectStaticObstacles();
    const int current = common->CurrentLaneIndex();
    if (common->IsSwitchingLane() || current < 0 || current >= static_cast<int>(distances.size())) {
        return;
    }
    const float currentDistance = distances[static_cast<std::size_t>(current)];
    if (currentDistance > PathFindProperty().AvoidCollideDistance()) {
        return;
    }
    // Every other lane out of reach means the car is boxed in sideways, or a ram has knocked it
    // into an obstacle: there is nothing to choose until it drives clear, which is no content
    // error.
    bool otherLaneInReach = false;
    // A distance of 0 counts as out of reach. In lane 1, distances of 0, 3, 0 end the update here,
    // while 0, 3, 8 go on to the lane search.
    for (int i = 0; i < static_cast<int>(distances.size()); ++i) {
        otherLaneInReach =
            otherLaneInReach || (i != current && distances[static_cast<std::size_t>(i)] > 0.0f);
    }
    if (!otherLaneInReach) {
        return;
    }
    const int best = NearestLaneWithMoreRoom(distances, current);
    if (best < 0) {
        throw GameLogicException("无法找到一个没有障碍的车道,是否静态障碍摆的太满");
    }
    // CanSwitchLane is not consulted, so a dodge goes ahead even if the minimum interval since the
    // last choice is still running. It restarts both timers like any other change of lane.
    SwitchLane(best);
}

void EnemyCarPathFinder::SwitchToRandomLane() {
    const int current = CurrentLaneIndex();
    const std::span<const float> distances = StaticObstacleDistances();
    const int laneCount = static_cast<int>(distances.size());
    if (current < 0 || current >= laneCount) {
        return;
    }
    const float avoidDistance = PathFindProperty().AvoidCollideDistance();
    const auto isOpen = [&](int lane) {
        return distances[static_cast<std::size_t>(lane)] >= avoidDistance;
    };
    // Walks outwards from the car's lane and stops at the first blocked lane on each side. With an
    // avoid distance of 5, distances of 10, 3, 8, 4, 10 and the car in lane 3, left stops at 2 and
    // right at 4. Lane 0 is open but lies behind blocked lane 1, so it is left out. The car's own
    // lane is not tested.
    int left = current;
    while (left - 1 >= 0 && isOpen(left - 1)) {
        --left;
    }
    int right = current;
    while (right + 1 < laneCount && isOpen(right + 1)) {
        ++right;
    }
    if (left != right) {
        SwitchLane(engine::Random::Range(left, right));
    }
}

}  // namespace game
