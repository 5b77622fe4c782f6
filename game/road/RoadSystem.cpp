/*
 * Lays lanes across the road and answers questions about sideways position: the nearest lane, an X
 * kept within the road, and an X as a fraction of the half width. CalculateLanePositionX needs a
 * first segment in allRoadEntities; GetLaneIndexForPosition then reads the centres it leaves,
 * while the clamp and the fraction use only the setting and the centre line. Disabling the system
 * hides the segments and empties the list.
 */
#include "game/road/RoadSystem.h"

#include <cmath>
#include <limits>

#include "engine/scene/Transform.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/entity/EntityUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/RoadEntity.h"

namespace game {

namespace {

const RoadSetting& Setting() {
    const RoadSetting* setting = SettingUtility::RoadSetting();
    if (setting == nullptr) {
        throw GameLogicException("RoadSetting 没有载入");
    }
    return *setting;
}

}  // namespace

void RoadSystem::CalculateLanePositionX() {
    if (allRoadEntities.empty()) {
        throw GameLogicException("需要先载入道路,才能计算车道位置");
    }
    const RoadSetting& setting = Setting();
    const RoadEntity* first = allRoadEntities.front();
    const float entranceX = first->Entrance()->Position().x;
    const float width = setting.InnerRoadWidth();
    const int count = setting.RoadLaneCount();
    // With an inner width of 6, 3 lanes and an entrance at X 0, each lane is 2 wide and the
    // centres come out at -2, 0 and 2.
    laneWidth = width / static_cast<float>(count);
    std::vector<float> centres(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        centres[static_cast<std::size_t>(i)] =
            laneWidth / 2.0f + (entranceX - width / 2.0f) + laneWidth * static_cast<float>(i);
    }
    roadLaneCenterPositionXArray = std::move(centres);
}

int RoadSystem::GetLaneIndexForPosition(const engine::Vector3& position) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < roadLaneCenterPositionXArray.size(); ++i) {
        const float distance = std::abs(roadLaneCenterPositionXArray[i] - position.x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

float RoadSystem::ClampPositionXWithinRoadWidth(float positionX) const {
    const float half = Setting().RoadWidth() / 2.0f;
    return std::clamp(positionX, roadCenterPositionX - half, roadCenterPositionX + half);
}

float RoadSystem::PositionXInRoadNormalized(float positionX) {
    const RoadSystem* road = Get();
    const RoadSetting* setting = SettingUtility::RoadSetting();
    // Setting() would throw here; callers get the centre value instead.
    if (road == nullptr || setting == nullptr) {
        return 0.0f;
    }
    // On a road 8 wide centred on 0, an X of 6 gives 1.5.
    return (positionX - road->RoadCenterPositionX()) / (setting->RoadWidth() / 2.0f);
}

void RoadSystem::OnDisable() {
    SystemBase::OnDisable();
    for (RoadEntity* road : allRoadEntities) {
        if (road != nullptr && road->Available()) {
            EntityUtility::HideEntity(road);
        }
    }
    allRoadEntities.clear();
}

}  // namespace game
