#include "game/car/racing/RacingNpcCarPathFinder.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "game/car/LaneChoice.h"
#include "game/car/racing/RacingNpcCarSetting.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLayer.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/RoadSystem.h"

namespace game {

namespace {

const RoadSystem& RequireRoad() {
    const RoadSystem* road = RoadSystem::Get();
    if (road == nullptr) {
        throw GameLogicException("需要先载入道路,对手车才能选择车道");
    }
    return *road;
}

}  // namespace

const RacingNpcCarPathFindParameter& RacingNpcCarPathFinder::PathFindParameter() const {
    return OwnerEntityType()->RacingNpcCarSetting().PathFindParameter();
}

int RacingNpcCarPathFinder::LaneOfCar() const {
    return RequireRoad().GetLaneIndexForPosition(OwnerEntityType()->CachedTransform()->Position());
}

float RacingNpcCarPathFinder::NextRandomSwitchLaneTime() const {
    const RacingNpcCarPathFindParameter& parameter = PathFindParameter();
    return engine::Random::Range(parameter.MINSwitchLaneInterval(),
                                 parameter.MAXSwitchLaneInterval());
}

void RacingNpcCarPathFinder::OnComponentAttach() {
    const int lane = LaneOfCar();
    SpecificEntityComponentBase::OnComponentAttach();
    currentLaneIndex_ = lane;
    targetLaneIndex_ = lane;
    targetPositionX_ = OwnerEntityType()->CachedTransform()->Position().x;
    randomSwitchLaneTimer_ = NextRandomSwitchLaneTime();
}

void RacingNpcCarPathFinder::SwitchLane(int laneIndex) {
    if (laneIndex == targetLaneIndex_) {
        return;
    }
    const std::vector<float>& centers = RequireRoad().RoadLaneCenterPositionXArray();
    if (laneIndex < 0 || laneIndex >= static_cast<int>(centers.size())) {
        throw std::invalid_argument("RacingNpcCarPathFinder::SwitchLane: lane " +
                                    std::to_string(laneIndex) + " on a road of " +
                                    std::to_string(centers.size()) + " lanes");
    }
    targetLaneIndex_ = laneIndex;
    targetPositionX_ = centers[static_cast<std::size_t>(laneIndex)];
    randomSwitchLaneTimer_ = NextRandomSwitchLaneTime();
}

void RacingNpcCarPathFinder::DetectStaticObstacles() {
    const RoadSetting* road = SettingUtility::RoadSetting();
    if (road == nullptr) {
        throw GameLogicException("RoadSetting 没有载入");
    }
    const auto laneCount = static_cast<std::size_t>(std::max(road->RoadLaneCount(), 0));
    if (staticObstacleDistances_.size() != laneCount) {
        staticObstacleDistances_.resize(laneCount);
    }
    // Every lane starts at the full length, so a car without a lane content detector finds the
    // road clear rather than reading the distances another opponent left behind.
    const float length = PathFindParameter().RaycastLength();
    std::fill(staticObstacleDistances_.begin(), staticObstacleDistances_.end(), length);
    OwnerEntityType()->DetectLaneObstacles(GameLayerMask::StaticRoadObstacle, length,
                                           staticObstacleDistances_);
}

void RacingNpcCarPathFinder::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    randomSwitchLaneTimer_ -= elapseSeconds;
    currentLaneIndex_ = LaneOfCar();
    DetectStaticObstacles();
    if (currentLaneIndex_ < 0 ||
        currentLaneIndex_ >= static_cast<int>(staticObstacleDistances_.size())) {
        return;
    }
    if (currentLaneIndex_ == targetLaneIndex_ &&
        staticObstacleDistances_[static_cast<std::size_t>(currentLaneIndex_)] <=
            PathFindParameter().StartAvoidCollideDistance()) {
        AvoidStaticObstacle();
    }
    if (NeedRandomSwitchLane()) {
        SwitchToRandomLane();
    }
}

void RacingNpcCarPathFinder::AvoidStaticObstacle() {
    const std::span<const float> distances = staticObstacleDistances_;
    // As for the enemy cars: every lane out of reach means the car is boxed in sideways, or a
    // ram has shoved it into an obstacle; there is nothing to choose until it drives clear, and
    // that is no content error.
    if (std::all_of(distances.begin(), distances.end(), [](float d) { return d <= 0.0f; })) {
        return;
    }
    const int best = NearestLaneWithMoreRoom(distances, currentLaneIndex_);
    if (best < 0) {
        throw GameLogicException("无法找到一个没有障碍的车道,是否静态障碍摆的太满");
    }
    SwitchLane(best);
}

void RacingNpcCarPathFinder::SwitchToRandomLane() {
    const std::span<const float> distances = staticObstacleDistances_;
    const int laneCount = static_cast<int>(distances.size());
    const float avoidDistance = PathFindParameter().StartAvoidCollideDistance();
    const auto isOpen = [&](int lane) {
        return distances[static_cast<std::size_t>(lane)] >= avoidDistance;
    };
    // From the lane the car is in, not the one it is heading for: a weave may turn a car that
    // is still on its way.
    int left = currentLaneIndex_;
    while (left - 1 >= 0 && isOpen(left - 1)) {
        --left;
    }
    int right = currentLaneIndex_;
    while (right + 1 < laneCount && isOpen(right + 1)) {
        ++right;
    }
    if (left != right) {
        SwitchLane(engine::Random::Range(left, right));
    }
}

void RacingNpcCarPathFinder::Clear() {
    currentLaneIndex_ = 0;
    targetLaneIndex_ = 0;
    targetPositionX_ = 0.0f;
    randomSwitchLaneTimer_ = 0.0f;
}

}  // namespace game
