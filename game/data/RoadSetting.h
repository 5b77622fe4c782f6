#pragma once

#include <cstdint>
#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// The road's width, its lanes and how far ahead and behind the player segments are streamed.
// Read-only for the game.
class RoadSetting {
public:
    // Full width in which cars may move sideways (clamping, normalised lateral position).
    float RoadWidth() const { return roadWidth_; }
    // Width divided into lanes of equal width.
    float InnerRoadWidth() const { return innerRoadWidth_; }
    std::int32_t RoadLaneCount() const { return roadLaneCount_; }
    // Segments placed when a level loads.
    std::int32_t InitialLoadRoadSegmentCount() const { return initialLoadRoadSegmentCount_; }
    // A new segment is requested once the road's front end is at most this far ahead.
    float StartLoadNewRoadSegmentAheadOfDistance() const {
        return startLoadNewRoadSegmentAheadOfDistance_;
    }
    // The rearmost segment goes once the player is at least this far past the road's rear end.
    float StartUnloadOldRoadSegmentBehindOfDistance() const {
        return startUnloadOldRoadSegmentBehindOfDistance_;
    }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("roadWidth", &RoadSetting::roadWidth_),
            engine::Field("innerRoadWidth", &RoadSetting::innerRoadWidth_),
            engine::Field("roadLaneCount", &RoadSetting::roadLaneCount_),
            engine::Field("initialLoadRoadSegmentCount",
                          &RoadSetting::initialLoadRoadSegmentCount_),
            engine::Field("startLoadNewRoadSegmentAheadOfDistance",
                          &RoadSetting::startLoadNewRoadSegmentAheadOfDistance_),
            engine::Field("startUnloadOldRoadSegmentBehindOfDistance",
                          &RoadSetting::startUnloadOldRoadSegmentBehindOfDistance_));
    }

private:
    float roadWidth_ = 20.0f;
    float innerRoadWidth_ = 19.0f;
    std::int32_t roadLaneCount_ = 5;
    std::int32_t initialLoadRoadSegmentCount_ = 10;
    float startLoadNewRoadSegmentAheadOfDistance_ = 100.0f;
    float startUnloadOldRoadSegmentBehindOfDistance_ = 50.0f;
};

}  // namespace game
