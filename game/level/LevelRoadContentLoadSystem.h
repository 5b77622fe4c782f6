#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/math/MathTypes.h"
#include "game/entity/CompactLifeToken.h"
#include "game/kernel/SystemBase.h"

namespace game {

class GameEntityLogic;
class LevelContentSetting;
class RoadContentContainerEntity;

// Lays a level's content along the road: the target car container once, at load, and then the
// ordinary containers at their configured spacings as far as the road reaches, releasing
// those the road's rear end has passed. Only one container request is in flight at a time.
class LevelRoadContentLoadSystem : public SpecificSystemBase<LevelRoadContentLoadSystem> {
public:
    // "RoadContent/<id>".
    static std::string ContentTemplatePath(std::int32_t containerId);

    // For each container id of a content list (first appearance order), the most placements
    // of it on the road at once. Placement i lies spacings[i] metres (>= 0) beyond the one
    // before it, the list starting over after its end when it repeats; the placements on the
    // road at once span at most reach metres.
    static std::vector<std::pair<std::int32_t, int>> MostPlacedAtOnce(
        const std::vector<std::int32_t>& ids, const std::vector<float>& spacings, float reach,
        bool repeats);

    RoadContentContainerEntity* TargetCarContainer() const { return targetCarContainer_; }
    // Rearmost first.
    const std::list<RoadContentContainerEntity*>& RoadContentContainers() const {
        return roadContentContainers_;
    }
    bool IsInfinityLevel() const { return isInfinityLevel_; }
    bool HaveEnemyCars() const { return haveEnemyCars_; }
    bool HaveRacingNpcCars() const { return haveRacingNpcCars_; }
    float LastContentPositionZ() const { return lastContentPositionZ_; }
    int NextLoadContentIndex() const { return nextLoadContentIndex_; }
    bool IsLoading() const { return isLoading_; }
    bool CurrentLevelAllContentLoadComplete() const { return currentLevelAllContentLoadComplete_; }

    // The target car container, then ordinary containers up to the road's current end.
    // Needs the road and the level's content setting; fails when a container cannot be shown.
    engine::Task<void> LoadInitRoadContentAsync();

    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    // Cancels a pending request and hides every container, the target car container too.
    void OnDisable() override;

private:
    void TryLoadNewContentUpdate();
    void TryUnloadContentUpdate();
    void OnContentShown(GameEntityLogic* entity);
    void HoldContentTemplates();
    // Builds hidden instances of the level's containers, as many of each as can be placed at
    // once, so that placing them mid-race reuses one instead of building it.
    void WarmContentInstances();
    void ReleaseContentTemplates();
    void PlaceContainer(RoadContentContainerEntity* container);
    // After a placement: wrap the index when the list repeats, else mark the content done.
    // False when the content is done.
    bool AdvanceAfterPlacement();

    RoadContentContainerEntity* targetCarContainer_ = nullptr;
    std::list<RoadContentContainerEntity*> roadContentContainers_;
    float lastContentPositionZ_ = 0.0f;
    int nextLoadContentIndex_ = 0;
    const LevelContentSetting* levelContentSetting_ = nullptr;
    bool isLoading_ = false;
    std::optional<std::int32_t> loadingId_;
    bool currentLevelAllContentLoadComplete_ = false;
    bool isInfinityLevel_ = false;
    bool haveEnemyCars_ = false;
    bool haveRacingNpcCars_ = false;
    engine::Vector3 pendingPosition_{0.0f};
    // The templates of every container the level names, held from its load to its unload: a
    // container first placed mid-race would otherwise read and parse its file during play,
    // and one whose pooled instances expired would read it again.
    // Kept by path: the database may have been reset under the level (tests).
    std::vector<std::string> heldTemplates_;
    // A container that arrives after the system is gone is hidden again, not placed.
    CompactLifeToken life_;
    // List nodes of released containers, spliced back for the next ones so placing content
    // does not allocate.
    std::list<RoadContentContainerEntity*> spareNodes_;
};

}  // namespace game
