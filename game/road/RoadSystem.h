#pragma once

#include <list>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/kernel/SystemBase.h"

namespace game {

class RoadEntity;

// The chain of road segments that exist now, its two ends and the lane layout. The road is
// straight along +Z with its centre line at X = 0, so the lanes are computed once per level.
class RoadSystem : public SpecificSystemBase<RoadSystem> {
public:
    RoadSystem() = default;

    // Rearmost segment first.
    const std::list<RoadEntity*>& AllRoadEntities() const { return allRoadEntities; }
    const engine::Vector3& CurrentRoadStartPosition() const { return currentRoadStartPosition; }
    const engine::Vector3& CurrentRoadEndPosition() const { return currentRoadEndPosition; }
    // One world X per lane, ascending; lane i is index i.
    const std::vector<float>& RoadLaneCenterPositionXArray() const {
        return roadLaneCenterPositionXArray;
    }
    float LaneWidth() const { return laneWidth; }
    float RoadCenterPositionX() const { return roadCenterPositionX; }

    // Lays the lanes out around the first segment's entrance with the road setting's inner
    // width and lane count. Throws GameLogicException when no segment exists yet.
    void CalculateLanePositionX();
    // The lane whose centre is nearest to position.x; ties go to the lower index, -1 when no
    // lanes exist.
    int GetLaneIndexForPosition(const engine::Vector3& position) const;
    // Within half the road width of the centre line.
    float ClampPositionXWithinRoadWidth(float positionX) const;
    // (positionX - centre) / (road width / 2), not clamped: beyond ±1 outside the road. 0 when
    // no road system is registered or no road setting is loaded.
    static float PositionXInRoadNormalized(float positionX);

    // Hides every segment (one already gone is skipped) and forgets them.
    void OnDisable() override;

protected:
    std::list<RoadEntity*> allRoadEntities;
    engine::Vector3 currentRoadStartPosition{0.0f};
    engine::Vector3 currentRoadEndPosition{0.0f};
    std::vector<float> roadLaneCenterPositionXArray;
    float laneWidth = 0.0f;
    float roadCenterPositionX = 0.0f;
};

}  // namespace game
