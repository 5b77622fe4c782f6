#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/math/AnimationCurve.h"

namespace game {

// The global tuning of a play-through: how many levels make one pass, which levels teach,
// report or stop time, and the feel of the tap-to-start slow motion. The constructor's values
// are those of a new record; the shipped asset holds the tuned ones. Read-only for the game.
class GameSetting {
public:
    // Levels in one pass; past it the level counter loops back to 5 and the tutorial stops.
    std::int32_t MAXLevelCount() const { return maxLevelCount_; }
    // Levels whose steering operations are reported.
    const std::vector<std::int32_t>& OperationLevel() const { return operationLevel_; }
    // Levels whose enemy cars report chase time and hits.
    const std::vector<std::int32_t>& ChaseLevel() const { return chaseLevel_; }
    // Levels whose tutorial steps are reported.
    const std::vector<std::int32_t>& GuideLevel() const { return guideLevel_; }
    // An enemy at least this far ahead of the player counts as being chased.
    float ChaseDistance() const { return chaseDistance_; }
    // The level that introduces obstacles.
    std::int32_t BarriadesNormalLevel() const { return barriadesNormalLevel_; }
    // The level that introduces racing (control tutorial, rank report).
    std::int32_t RaceLevel() const { return raceLevel_; }
    // The level that stops time with a hint once an enemy car comes close.
    std::int32_t TimeStopNormalLevel() const { return timeStopNormalLevel_; }
    // How close (ahead of the player) an enemy must come to stop time on that level.
    float TimeStopDistanceToEnemy() const { return timeStopDistanceToEnemy_; }
    // First level with the upgrade screen; on exactly this level the first upgrade is forced.
    std::int32_t LevelToShowUpgrade() const { return levelToShowUpgrade_; }
    // Height over time of the player car's upgrade hop; its last key time is the duration.
    const engine::AnimationCurve& UpgradeCarHeightCurve() const { return upgradeCarHeightCurve_; }
    // Time scale while the level waits for the first touch.
    float TapToStartTimeScale() const { return tapToStartTimeScale_; }
    // Real seconds to get back to time scale 1 after that touch.
    float TapToStartTimeScaleBackTime() const { return tapToStartTimeScaleBackTime_; }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("maxLevelCount", &GameSetting::maxLevelCount_),
            engine::Field("operationLevel", &GameSetting::operationLevel_),
            engine::Field("chaseLevel", &GameSetting::chaseLevel_),
            engine::Field("guideLevel", &GameSetting::guideLevel_),
            engine::Field("chaseDistance", &GameSetting::chaseDistance_),
            engine::Field("barriadesNormalLevel", &GameSetting::barriadesNormalLevel_),
            engine::Field("raceLevel", &GameSetting::raceLevel_),
            engine::Field("timeStopNormalLevel", &GameSetting::timeStopNormalLevel_),
            engine::Field("timeStopDistanceToEnemy", &GameSetting::timeStopDistanceToEnemy_),
            engine::Field("levelToShowUpgrade", &GameSetting::levelToShowUpgrade_),
            engine::Field("upgradeCarHeightCurve", &GameSetting::upgradeCarHeightCurve_),
            engine::Field("tapToStartTimeScale", &GameSetting::tapToStartTimeScale_),
            engine::Field("tapToStartTimeScaleBackTime",
                          &GameSetting::tapToStartTimeScaleBackTime_));
    }

private:
    std::int32_t maxLevelCount_ = 5;
    std::vector<std::int32_t> operationLevel_;
    std::vector<std::int32_t> chaseLevel_;
    std::vector<std::int32_t> guideLevel_;
    float chaseDistance_ = 0.0f;
    std::int32_t barriadesNormalLevel_ = 0;
    std::int32_t raceLevel_ = 0;
    std::int32_t timeStopNormalLevel_ = 0;
    float timeStopDistanceToEnemy_ = 0.0f;
    std::int32_t levelToShowUpgrade_ = 3;
    engine::AnimationCurve upgradeCarHeightCurve_ = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float tapToStartTimeScale_ = 0.1f;
    float tapToStartTimeScaleBackTime_ = 0.5f;
};

}  // namespace game
