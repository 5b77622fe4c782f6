#pragma once

#include <cstdint>
#include <list>

#include "engine/async/Task.h"
#include "game/entity/CompactLifeToken.h"
#include "game/road/RoadSystem.h"

namespace game {

class GameEntityLogic;
class LevelContentSetting;

// The road of a running level: lays the first stretch when the level loads, then keeps a
// window of segments around the player, appending ahead and releasing behind, one segment at a
// time and with at most one request in flight. Found through RoadSystem::Get().
class LevelRoadSystem : public RoadSystem {
public:
    // "Road/<id>".
    static std::string RoadTemplatePath(std::int32_t roadId);

    // The next road id of the level's list, which repeats for as long as the level runs.
    // Throws GameLogicException when the level lists no roads.
    std::int32_t NextRoadName();

    // Shows the initial segments (all requested before any is awaited), joins them end to end
    // from the origin and computes the lanes. Fails when a segment cannot be shown.
    engine::Task<void> LoadInitialContentAsync();

    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    bool LoadingNewRoadSegment() const { return loadingNewRoadSegment_; }
    bool InitialRoadDeployedComplete() const { return initialRoadDeployedComplete_; }
    std::int32_t CurrentRoadIndex() const { return currentRoadIndex_; }

private:
    void TryLoadNewRoadSegment();
    void TryUnloadOldRoadSegment();
    void OnNewRoadSegmentShown(GameEntityLogic* entity);
    // The player car's world Z, or false when the level has no player car.
    static bool PlayerCarZ(float& z);

    bool loadingNewRoadSegment_ = false;
    bool initialRoadDeployedComplete_ = false;
    const LevelContentSetting* levelContentSetting_ = nullptr;
    std::int32_t currentRoadIndex_ = 0;
    // A segment that arrives after the system is gone is hidden again, not joined.
    CompactLifeToken life_;
    // List nodes of released segments, spliced back for the next ones so streaming the road
    // does not allocate.
    std::list<RoadEntity*> spareNodes_;
};

}  // namespace game
