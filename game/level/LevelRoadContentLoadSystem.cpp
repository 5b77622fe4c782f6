/*
 * Places content containers along the z axis in step with the road and hides them once the road's
 * start has moved past them. LoadInitRoadContentAsync fills the road as it stands, awaiting one
 * container after another; from then on OnUpdate requests further ones through a callback. Both
 * paths share the z of the last placement, the index of the next list entry and isLoading_, which
 * keeps them from overlapping. The road and the level's content setting must be there before the
 * load. Held templates and warmed instances last until OnDisable gives them back.
 */
#include "game/level/LevelRoadContentLoadSystem.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/scene/Transform.h"
#include "game/car/AiCarElement.h"
#include "game/data/LevelContentSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/entity/EntityUtility.h"
#include "game/entity/SettingAssetReference.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadEntity.h"
#include "game/road/RoadSystem.h"

namespace game {

std::string LevelRoadContentLoadSystem::ContentTemplatePath(std::int32_t containerId) {
    return "RoadContent/" + std::to_string(containerId);
}

engine::Task<void> LevelRoadContentLoadSystem::LoadInitRoadContentAsync() {
    const RoadSystem* road = RoadSystem::Get();
    const LevelContentSettingSystem* settings = LevelContentSettingSystem::Get();
    levelContentSetting_ = settings != nullptr ? settings->LevelContentSetting() : nullptr;
    if (road == nullptr || levelContentSetting_ == nullptr) {
        throw GameLogicException("需要先载入道路和关卡配置,才能载入道路内容");
    }
    // Set before the first await, so that OnUpdate requests nothing while this coroutine is
    // suspended. An exception leaves it set, and the update then adds no content either.
    isLoading_ = true;
    HoldContentTemplates();

    const LevelContentSetting::RoadSegmentContentConfig& target =
        levelContentSetting_->EnemyCarContentConfig();
    // With an id of 0 or less there is no target container: both car flags stay false, and the
    // setting alone decides whether the list repeats.
    if (target.ContainerId() > 0) {
        const std::string path = ContentTemplatePath(target.ContainerId());
        RoadContentContainerEntity* container =
            co_await EntityUtility::ShowEntityAsync<RoadContentContainerEntity>(
                path, EntityGroupName::RoadContent, nullptr);
        if (container == nullptr) {
            throw GameLogicException("无法载入道路内容" + path);
        }
        targetCarContainer_ = container;
        // Measured from z 0 and not added to lastContentPositionZ_, so the target container does
        // not shift the ordinary ones.
        container->DeployAtPosition(
            engine::Vector3(0.0f, 0.0f, target.DistanceToLastRoadElement()));
        haveEnemyCars_ = container->IsContainElement<EnemyCarElement>();
        haveRacingNpcCars_ = container->IsContainElement<RacingNpcCarElement>();
    }
    // Enemy cars make the list repeat whatever the setting says. This has to be settled before the
    // loop below, because AdvanceAfterPlacement and WarmContentInstances read it.
    isInfinityLevel_ = haveEnemyCars_ || levelContentSetting_->InfinityLevel();

    const auto& configs = levelContentSetting_->SegmentContentConfigs();
    // The loop below reads the first entry without a check, so an empty list has to end here. The
    // done flag keeps the update from indexing it too.
    if (configs.empty()) {
        currentLevelAllContentLoadComplete_ = true;
        isLoading_ = false;
        co_return;
    }
    nextLoadContentIndex_ = 0;
    // The road's end is tested only after a placement, so at least one container is placed and the
    // last may lie beyond the road. With spacings 50, 60 and 70 and a road ending at z 100,
    // containers land at 50 and 110 and the loop stops; the third waits until the road's end
    // passes 110.
    while (true) {
        const auto& config = configs[static_cast<std::size_t>(nextLoadContentIndex_)];
        ++nextLoadContentIndex_;
        lastContentPositionZ_ += config.DistanceToLastRoadElement();
        const engine::Vector3 position(RoadSystem::Get()->RoadCenterPositionX(), 0.0f,
                                       lastContentPositionZ_);
        const std::string path = ContentTemplatePath(config.ContainerId());
        RoadContentContainerEntity* container =
            co_await EntityUtility::ShowEntityAsync<RoadContentContainerEntity>(
                path, EntityGroupName::RoadContent, nullptr);
        if (container == nullptr) {
            throw GameLogicException("无法载入道路内容" + path);
        }
        container->DeployAtPosition(position);
        PlaceContainer(container);
        // AdvanceAfterPlacement has to stand first in the condition: the index must wrap, or the
        // content be marked done, even when the road's end is reached by the same container.
        // Otherwise the next update could index past the list.
        if (!AdvanceAfterPlacement() ||
            lastContentPositionZ_ >= RoadSystem::Get()->CurrentRoadEndPosition().z) {
            WarmContentInstances();
            isLoading_ = false;
            co_return;
        }
    }
}

// Drops an earlier hold first, so that a second load does not stack its references on top of the
// first one's.
void LevelRoadContentLoadSystem::HoldContentTemplates() {
    ReleaseContentTemplates();
    SettingAssetHold::BeginHold();
    const EntitySystem* entities = EntitySystem::Get();
    if (entities == nullptr || levelContentSetting_ == nullptr) {
        return;
    }
    std::vector<std::int32_t> ids;
    if (levelContentSetting_->EnemyCarContentConfig().ContainerId() > 0) {
        ids.push_back(levelContentSetting_->EnemyCarContentConfig().ContainerId());
    }
    for (const auto& config : levelContentSetting_->SegmentContentConfigs()) {
        // Each id is taken once, so each template gets a single held reference: target 5 with the
        // list 3, 5, 3 gives 5, 3.
        if (config.ContainerId() > 0 &&
            std::find(ids.begin(), ids.end(), config.ContainerId()) == ids.end()) {
            ids.push_back(config.ContainerId());
        }
    }
    engine::AssetDatabase& assets = engine::AssetDatabase::Instance();
    for (const std::int32_t id : ids) {
        std::string path = entities->ResolveEntityAssetPath(ContentTemplatePath(id));
        try {
            assets.LoadAssetNow(path, engine::Template::StaticType());
            // Recorded only after the load succeeded, so that the release unloads just what was
            // loaded here.
            heldTemplates_.push_back(std::move(path));
        } catch (const std::exception&) {
            // Not held: showing the container reports the broken file when it comes to it.
        }
    }
}

void LevelRoadContentLoadSystem::ReleaseContentTemplates() {
    engine::AssetDatabase& assets = engine::AssetDatabase::Instance();
    for (const std::string& path : heldTemplates_) {
        // Gone already when the database was reset under the level.
        if (assets.IsLoaded(path, engine::Template::StaticType())) {
            // Only the path was kept, so the asset is fetched by loading it once more. The two
            // unloads pair with this load and the one in HoldContentTemplates.
            engine::Asset* asset = assets.LoadAssetNow(path, engine::Template::StaticType());
            assets.UnloadAsset(asset);
            assets.UnloadAsset(asset);
        }
    }
    heldTemplates_.clear();
    if (SettingAssetHold::Holding()) {
        SettingAssetHold::EndHold();
    }
}

void LevelRoadContentLoadSystem::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    SystemBase::OnUpdate(elapseSeconds, realElapseSeconds);
    TryLoadNewContentUpdate();
    TryUnloadContentUpdate();
}

void LevelRoadContentLoadSystem::TryLoadNewContentUpdate() {
    if (isLoading_ || currentLevelAllContentLoadComplete_ || levelContentSetting_ == nullptr) {
        return;
    }
    const RoadSystem* road = RoadSystem::Get();
    // The road must reach beyond the last container before the next is requested: with the last at
    // 110, an end at 110 still waits and one at 111 goes on. If the road grew by several spacings
    // at once, the containers catch up one request after another.
    if (road == nullptr || !(road->CurrentRoadEndPosition().z > lastContentPositionZ_)) {
        return;
    }
    const auto& configs = levelContentSetting_->SegmentContentConfigs();
    // The index is in range here, since AdvanceAfterPlacement has either wrapped it or set the
    // done flag tested above.
    const auto& config = configs[static_cast<std::size_t>(nextLoadContentIndex_)];
    lastContentPositionZ_ += config.DistanceToLastRoadElement();
    // The position is fixed at the request and kept in a member for OnContentShown, because the
    // container arrives later. The index moves on only after that arrival.
    pendingPosition_ = engine::Vector3(road->RoadCenterPositionX(), 0.0f, lastContentPositionZ_);
    isLoading_ = true;
    const CompactLifeToken::Ticket life = life_.Watch();
    const std::int32_t id = EntityUtility::ShowEntity(ContentTemplatePath(config.ContainerId()),
                                                      EntityGroupName::RoadContent,
                                                      [this, life](GameEntityLogic* entity) {
                                                          // The ticket is a captured copy and is tested before
                                                          // any member is touched, since the system may be
                                                          // gone by then.
                                                          if (!CompactLifeToken::IsAlive(life)) {
                                                              EntityUtility::HideEntity(entity);
                                                              return;
                                                          }
                                                          OnContentShown(entity);
                                                      });
    loadingId_ = id;
}

void LevelRoadContentLoadSystem::OnContentShown(GameEntityLogic* entity) {
    loadingId_.reset();
    auto* container = dynamic_cast<RoadContentContainerEntity*>(entity);
    if (container == nullptr) {
        // Stays loading: broken content stops this level's content rather than looping on it.
        return;
    }
    container->DeployAtPosition(pendingPosition_);
    PlaceContainer(container);
    ++nextLoadContentIndex_;
    AdvanceAfterPlacement();
    isLoading_ = false;
}

// Takes each list entry in turn as the rearmost placement, walks forward while the summed spacings
// stay within reach, and keeps the highest count seen for each id. For ids 1, 2, 1 at spacings of
// 10 and a reach of 10, a repeating list gives id 1 twice, because the run from the last entry
// wraps to the first; without repeating it is once.
std::vector<std::pair<std::int32_t, int>> LevelRoadContentLoadSystem::MostPlacedAtOnce(
    const std::vector<std::int32_t>& ids, const std::vector<float>& spacings, float reach,
    bool repeats) {
    std::vector<std::pair<std::int32_t, int>> most;
    // The two lists are read in pairs, so entries beyond the shorter one are ignored.
    const std::size_t count = std::min(ids.size(), spacings.size());
    // A repeating list of tiny spacings would otherwise pack without end.
    const std::size_t longestRun = repeats ? std::max<std::size_t>(count * 4, 64) : count;
    std::vector<std::pair<std::int32_t, int>> run;
    // When the list repeats, a run may cover up to four rounds of it and at least 64 placements: 3
    // entries allow 64, 20 allow 80.
    for (std::size_t first = 0; first < count; ++first) {
        run.clear();
        float span = 0.0f;
        for (std::size_t k = 0; k < longestRun; ++k) {
            const std::size_t index = first + k;
            if (!repeats && index >= count) {
                break;
            }
            // The first placement's own spacing lies behind the run and is not counted. A negative
            // spacing counts as 0, so the span never shrinks.
            if (k > 0) {
                span += std::max(spacings[index % count], 0.0f);
                if (span > reach) {
                    break;
                }
            }
            const std::int32_t id = ids[index % count];
            auto it = std::find_if(run.begin(), run.end(),
                                   [id](const auto& entry) { return entry.first == id; });
            if (it == run.end()) {
                run.emplace_back(id, 1);
            } else {
                ++it->second;
            }
        }
        for (const auto& [id, times] : run) {
            auto it = std::find_if(most.begin(), most.end(),
                                   [id = id](const auto& entry) { return entry.first == id; });
            if (it == most.end()) {
                most.emplace_back(id, times);
            } else {
                it->second = std::max(it->second, times);
            }
        }
    }
    // First appearance order, as the list names them.
    std::vector<std::pair<std::int32_t, int>> ordered;
    for (std::size_t i = 0; i < count; ++i) {
        // The result is used without a check against the end: every entry starts a run of its own
        // and is counted there, so its id is found.
        auto it = std::find_if(most.begin(), most.end(),
                               [&](const auto& entry) { return entry.first == ids[i]; });
        if (std::none_of(ordered.begin(), ordered.end(),
                         [&](const auto& entry) { return entry.first == ids[i]; })) {
            ordered.push_back(*it);
        }
    }
    return ordered;
}

// Appends at the back, which keeps the containers in placement order as TryUnloadContentUpdate
// expects. A spare node gets the new pointer before it is spliced over; a new node is allocated
// only when none is left.
void LevelRoadContentLoadSystem::PlaceContainer(RoadContentContainerEntity* container) {
    if (spareNodes_.empty()) {
        roadContentContainers_.push_back(container);
    } else {
        spareNodes_.front() = container;
        roadContentContainers_.splice(roadContentContainers_.end(), spareNodes_,
                                      spareNodes_.begin());
    }
}

void LevelRoadContentLoadSystem::WarmContentInstances() {
    EntitySystem* entities = EntitySystem::Get();
    const RoadSystem* road = RoadSystem::Get();
    const RoadSetting* roadSetting = SettingUtility::RoadSetting();
    if (entities == nullptr || road == nullptr || roadSetting == nullptr ||
        levelContentSetting_ == nullptr) {
        return;
    }
    const auto& configs = levelContentSetting_->SegmentContentConfigs();
    // Becomes the longest segment now on the road, from entrance to exit along z. Segments lacking
    // either end are skipped, and if none has both it stays 0.
    float segmentLength = 0.0f;
    for (const RoadEntity* segment : road->AllRoadEntities()) {
        if (segment->Entrance() != nullptr && segment->Exit() != nullptr) {
            segmentLength = std::max(
                segmentLength, segment->Exit()->Position().z - segment->Entrance()->Position().z);
        }
    }
    std::vector<float> spacings;
    std::vector<std::int32_t> ids;
    float widestSpacing = 0.0f;
    for (const auto& config : configs) {
        spacings.push_back(config.DistanceToLastRoadElement());
        ids.push_back(config.ContainerId());
        widestSpacing = std::max(widestSpacing, config.DistanceToLastRoadElement());
    }
    // Shown containers lie from the road's rear end to one spacing beyond its front end. The
    // road reaches the load distance ahead plus a segment and the unload distance behind plus
    // a segment; one more segment covers a frame's travel and the request in flight.
    const float reach = roadSetting->StartLoadNewRoadSegmentAheadOfDistance() +
                        roadSetting->StartUnloadOldRoadSegmentBehindOfDistance() +
                        3.0f * segmentLength + widestSpacing;
    // With distances of 200 ahead and 50 behind, a longest segment of 40 and a widest spacing of
    // 30, the reach is 200 + 50 + 120 + 30 = 400. A single container repeated every 30 is then
    // warmed 14 times, as 13 x 30 = 390 still fits and 420 does not.
    for (const auto& [id, count] : MostPlacedAtOnce(ids, spacings, reach, isInfinityLevel_)) {
        if (id <= 0) {
            continue;
        }
        try {
            entities->WarmEntityInstances(ContentTemplatePath(id), EntityGroupName::RoadContent,
                                          count);
        } catch (const std::exception&) {
            // Only a head start: the placement itself reports what is wrong.
        }
    }
}

// Expects the index to point past the entry just placed. In a list of 3, an index of 3 goes back
// to 0 on a repeating level; otherwise it stays at 3 and the done flag stops further requests.
bool LevelRoadContentLoadSystem::AdvanceAfterPlacement() {
    const int count = static_cast<int>(levelContentSetting_->SegmentContentConfigs().size());
    if (nextLoadContentIndex_ >= count) {
        if (isInfinityLevel_) {
            nextLoadContentIndex_ = 0;
        } else {
            currentLevelAllContentLoadComplete_ = true;
            return false;
        }
    }
    return true;
}

void LevelRoadContentLoadSystem::TryUnloadContentUpdate() {
    if (roadContentContainers_.empty()) {
        return;
    }
    const RoadSystem* road = RoadSystem::Get();
    // Looking at the front alone is enough because the list is in placement order. At most one
    // container is released per call, and only once the road's start is strictly beyond it.
    RoadContentContainerEntity* first = roadContentContainers_.front();
    if (road != nullptr &&
        road->CurrentRoadStartPosition().z > first->CachedTransform()->Position().z) {
        // The node moves to the spare list with its old pointer still in it. That pointer must not
        // be used again; PlaceContainer overwrites it first.
        spareNodes_.splice(spareNodes_.end(), roadContentContainers_,
                           roadContentContainers_.begin());
        EntityUtility::HideEntity(first);
    }
}

void LevelRoadContentLoadSystem::OnDisable() {
    SystemBase::OnDisable();
    if (loadingId_) {
        EntityUtility::TryStopEntityLoading(*loadingId_);
        loadingId_.reset();
    }
    // Only containers still placed are hidden here. Those behind the spare nodes were hidden when
    // the road passed them.
    for (RoadContentContainerEntity* container : roadContentContainers_) {
        EntityUtility::HideEntity(container);
    }
    roadContentContainers_.clear();
    if (targetCarContainer_ != nullptr) {
        EntityUtility::HideEntity(targetCarContainer_);
        targetCarContainer_ = nullptr;
    }
    // Built for this level's list; the next level builds for its own.
    if (EntitySystem* entities = EntitySystem::Get()) {
        entities->FreeWarmInstances(EntityGroupName::RoadContent);
    }
    // The templates go last, after the containers have been hidden and the warmed instances freed.
    ReleaseContentTemplates();
}

}  // namespace game
