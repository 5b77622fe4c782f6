/*
 * Streams a level's road along Z. The initial load lays the first segments in list order and
 * records the road's two end positions; only then does the per-frame update act, comparing those
 * ends with the player car's Z to request a segment ahead or hide the rearmost one. New segments
 * arrive through a callback that joins them to the last one. Loading and streaming draw ids from
 * the same cursor, so the sequence carries on from one to the other.
 */
#include "game/level/LevelRoadSystem.h"

#include <string>
#include <vector>

#include "engine/async/WhenAll.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/LevelContentSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/GameUtility.h"
#include "game/road/RoadEntity.h"

namespace game {

std::string LevelRoadSystem::RoadTemplatePath(std::int32_t roadId) {
    return "Road/" + std::to_string(roadId);
}

std::int32_t LevelRoadSystem::NextRoadName() {
    if (levelContentSetting_ == nullptr || levelContentSetting_->MainRoadIds().empty()) {
        throw GameLogicException("关卡没有配置道路 mainRoadIds");
    }
    const std::vector<std::int32_t>& ids = levelContentSetting_->MainRoadIds();
    // The cursor is read first and then advanced modulo the list size: with ids {7, 8, 9} and the
    // cursor at 2, this returns 9 and the cursor wraps to (2 + 1) % 3 = 0.
    const std::int32_t id = ids[static_cast<std::size_t>(currentRoadIndex_)];
    currentRoadIndex_ = (currentRoadIndex_ + 1) % static_cast<std::int32_t>(ids.size());
    return id;
}

engine::Task<void> LevelRoadSystem::LoadInitialContentAsync() {
    const LevelContentSettingSystem* settings = LevelContentSettingSystem::Get();
    levelContentSetting_ = settings != nullptr ? settings->LevelContentSetting() : nullptr;
    const RoadSetting* roadSetting = SettingUtility::RoadSetting();
    if (roadSetting == nullptr) {
        throw GameLogicException("RoadSetting 没有载入");
    }
    const int count = roadSetting->InitialLoadRoadSegmentCount();
    std::vector<engine::Task<RoadEntity*>> requests;
    std::vector<std::string> paths;
    requests.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The paths are kept in request order so that a segment that fails can be named by its
        // index.
        paths.push_back(RoadTemplatePath(NextRoadName()));
        requests.push_back(EntityUtility::ShowEntityAsync<RoadEntity>(
            paths.back(), EntityGroupName::Road, nullptr));
    }
    std::vector<RoadEntity*> roads = co_await engine::WhenAll(std::move(requests));
    for (std::size_t i = 0; i < roads.size(); ++i) {
        RoadEntity* road = roads[i];
        if (road == nullptr || road->Entrance() == nullptr || road->Exit() == nullptr) {
            // Whatever did arrive is released with the system when the load gives up.
            for (RoadEntity* shown : roads) {
                if (shown != nullptr) {
                    allRoadEntities.push_back(shown);
                }
            }
            throw GameLogicException("无法载入道路" + paths[i]);
        }
        if (i == 0) {
            engine::Transform& root = *road->CachedTransform();
            const engine::Vector3 origin(0.0f);
            root.SetPosition(origin);
            const engine::Vector3 middle =
                (road->Entrance()->Position() + road->Exit()->Position()) / 2.0f;
            root.SetPosition(middle + (origin - root.Position()));
            root.SetRotation(engine::Quat::Identity());
        } else {
            // Placement has to run front to back, because each segment is joined to a predecessor
            // that must already be in its final place.
            GameUtility::AppendRoad(roads[i - 1], road);
        }
        allRoadEntities.push_back(road);
    }
    if (!allRoadEntities.empty()) {
        currentRoadStartPosition = allRoadEntities.front()->Entrance()->Position();
        currentRoadEndPosition = allRoadEntities.back()->Exit()->Position();
    }
    // Set after both end positions are written, since it opens the gate in OnUpdate and streaming
    // measures from those positions.
    initialRoadDeployedComplete_ = true;
    CalculateLanePositionX();
}

void LevelRoadSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    RoadSystem::OnUpdate(elapseSeconds, realElapseSeconds);
    if (initialRoadDeployedComplete_) {
        TryLoadNewRoadSegment();
        TryUnloadOldRoadSegment();
    }
}

bool LevelRoadSystem::PlayerCarZ(float& z) {
    const LevelCarSystem* cars = LevelCarSystem::Get();
    if (cars == nullptr || cars->PlayerCar() == nullptr) {
        return false;
    }
    // z is written only on success, so callers must test the result before using it.
    z = cars->PlayerCar()->CachedTransform()->Position().z;
    return true;
}

void LevelRoadSystem::TryLoadNewRoadSegment() {
    if (loadingNewRoadSegment_) {
        return;
    }
    float playerZ = 0.0f;
    if (!PlayerCarZ(playerZ)) {
        return;
    }
    const RoadSetting* setting = SettingUtility::RoadSetting();
    // The request waits while more road is left than the setting asks for. With a distance of 100
    // and the road ending at 450, a car at 340 has 110 left and waits; at 350 it has exactly 100
    // and the request goes out.
    if (setting == nullptr ||
        setting->StartLoadNewRoadSegmentAheadOfDistance() < currentRoadEndPosition.z - playerZ) {
        return;
    }
    loadingNewRoadSegment_ = true;
    const CompactLifeToken::Ticket life = life_.Watch();
    EntityUtility::ShowEntity(RoadTemplatePath(NextRoadName()), EntityGroupName::Road,
                              [this, life](GameEntityLogic* entity) {
                                  // The check comes before any member is touched, because the
                                  // captured this may be gone by now; the ticket was copied into
                                  // the lambda and stays valid.
                                  if (!CompactLifeToken::IsAlive(life)) {
                                      EntityUtility::HideEntity(entity);
                                      return;
                                  }
                                  OnNewRoadSegmentShown(entity);
                              });
}

void LevelRoadSystem::OnNewRoadSegmentShown(GameEntityLogic* entity) {
    // Cleared before the early returns, so that no outcome blocks the next request.
    loadingNewRoadSegment_ = false;
    auto* road = dynamic_cast<RoadEntity*>(entity);
    if (road == nullptr || road->Entrance() == nullptr || road->Exit() == nullptr) {
        return;
    }
    if (!Available()) {
        // The level went away while the segment was loading.
        EntityUtility::HideEntity(road);
        return;
    }
    // back() needs a non-empty list; unloading keeps to this by never removing the last segment.
    GameUtility::AppendRoad(allRoadEntities.back(), road);
    if (spareNodes_.empty()) {
        allRoadEntities.push_back(road);
    } else {
        // The spare node still holds the pointer of a released segment, so it is overwritten
        // before it joins the live list.
        spareNodes_.front() = road;
        allRoadEntities.splice(allRoadEntities.end(), spareNodes_, spareNodes_.begin());
    }
    currentRoadEndPosition = road->Exit()->Position();
}

void LevelRoadSystem::TryUnloadOldRoadSegment() {
    float playerZ = 0.0f;
    if (!PlayerCarZ(playerZ) || allRoadEntities.size() < 2) {
        return;
    }
    const RoadSetting* setting = SettingUtility::RoadSetting();
    // The distance runs from the rearmost segment's entrance, not its exit, so the setting has to
    // exceed a segment's length or the road under the car would go. With 150 and an entrance at 0,
    // the segment stays at 149 and is released at 150.
    if (setting == nullptr || setting->StartUnloadOldRoadSegmentBehindOfDistance() >
                                  playerZ - currentRoadStartPosition.z) {
        return;
    }
    // Taken before the splice, after which front() is already the next segment.
    RoadEntity* rearmost = allRoadEntities.front();
    spareNodes_.splice(spareNodes_.end(), allRoadEntities, allRoadEntities.begin());
    EntityUtility::HideEntity(rearmost);
    currentRoadStartPosition = allRoadEntities.front()->Entrance()->Position();
}

}  // namespace game
