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
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/entity/EntityUtility.h"
#include "game/entity/SettingAssetReference.h"
#include "game/kernel/GameLogicException.h"
#include "game/road/RoadContentContainerEntity.h"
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
    isLoading_ = true;
    HoldContentTemplates();

    const LevelContentSetting::RoadSegmentContentConfig& target =
        levelContentSetting_->EnemyCarContentConfig();
    if (target.ContainerId() > 0) {
        const std::string path = ContentTemplatePath(target.ContainerId());
        RoadContentContainerEntity* container =
            co_await EntityUtility::ShowEntityAsync<RoadContentContainerEntity>(
                path, EntityGroupName::RoadContent, nullptr);
        if (container == nullptr) {
            throw GameLogicException("无法载入道路内容" + path);
        }
        targetCarContainer_ = container;
        container->DeployAtPosition(
            engine::Vector3(0.0f, 0.0f, target.DistanceToLastRoadElement()));
        haveEnemyCars_ = container->IsContainElement<EnemyCarElement>();
        haveRacingNpcCars_ = container->IsContainElement<RacingNpcCarElement>();
    }
    isInfinityLevel_ = haveEnemyCars_ || levelContentSetting_->InfinityLevel();

    const auto& configs = levelContentSetting_->SegmentContentConfigs();
    if (configs.empty()) {
        currentLevelAllContentLoadComplete_ = true;
        isLoading_ = false;
        co_return;
    }
    nextLoadContentIndex_ = 0;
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
        roadContentContainers_.push_back(container);
        if (!AdvanceAfterPlacement()) {
            isLoading_ = false;
            co_return;
        }
        if (lastContentPositionZ_ >= RoadSystem::Get()->CurrentRoadEndPosition().z) {
            isLoading_ = false;
            co_return;
        }
    }
}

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
    if (road == nullptr || !(road->CurrentRoadEndPosition().z > lastContentPositionZ_)) {
        return;
    }
    const auto& configs = levelContentSetting_->SegmentContentConfigs();
    const auto& config = configs[static_cast<std::size_t>(nextLoadContentIndex_)];
    lastContentPositionZ_ += config.DistanceToLastRoadElement();
    pendingPosition_ = engine::Vector3(road->RoadCenterPositionX(), 0.0f, lastContentPositionZ_);
    isLoading_ = true;
    const LifeToken::Watcher life = life_.Watch();
    const std::int32_t id = EntityUtility::ShowEntity(ContentTemplatePath(config.ContainerId()),
                                                      EntityGroupName::RoadContent,
                                                      [this, life](GameEntityLogic* entity) {
                                                          if (life.expired()) {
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
    roadContentContainers_.push_back(container);
    ++nextLoadContentIndex_;
    AdvanceAfterPlacement();
    isLoading_ = false;
}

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
    RoadContentContainerEntity* first = roadContentContainers_.front();
    if (road != nullptr &&
        road->CurrentRoadStartPosition().z > first->CachedTransform()->Position().z) {
        roadContentContainers_.pop_front();
        EntityUtility::HideEntity(first);
    }
}

void LevelRoadContentLoadSystem::OnDisable() {
    SystemBase::OnDisable();
    if (loadingId_) {
        EntityUtility::TryStopEntityLoading(*loadingId_);
        loadingId_.reset();
    }
    for (RoadContentContainerEntity* container : roadContentContainers_) {
        EntityUtility::HideEntity(container);
    }
    roadContentContainers_.clear();
    if (targetCarContainer_ != nullptr) {
        EntityUtility::HideEntity(targetCarContainer_);
        targetCarContainer_ = nullptr;
    }
    ReleaseContentTemplates();
}

}  // namespace game
