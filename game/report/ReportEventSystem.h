#pragma once

#include <vector>

#include "game/kernel/SystemBase.h"

namespace game {

// The analytics reporter. Until the analytics clients land it only counts what it was asked to
// report, so the flow that calls it can already run.
class ReportEventSystem : public SpecificSystemBase<ReportEventSystem> {
public:
    void ReportGameLaunch() { ++gameLaunchReports_; }
    int GameLaunchReports() const { return gameLaunchReports_; }
    // How long the first level took to load, and the ever-growing level counter.
    void ReportLoginLoadingTime(long long elapsedMilliseconds, int currentLevel) {
        lastLoginLoadingTime_ = elapsedMilliseconds;
        lastLoginLoadingLevel_ = currentLevel;
        ++loginLoadingTimeReports_;
    }
    // How long a next level took to load, and the ever-growing level counter of that level.
    void ReportLevelLoadingTime(long long elapsedMilliseconds, int currentLevel) {
        lastLevelLoadingTime_ = elapsedMilliseconds;
        lastLevelLoadingLevel_ = currentLevel;
        ++levelLoadingTimeReports_;
    }
    int LevelLoadingTimeReports() const { return levelLoadingTimeReports_; }
    long long LastLevelLoadingTime() const { return lastLevelLoadingTime_; }
    int LastLevelLoadingLevel() const { return lastLevelLoadingLevel_; }
    // A level began, with the ever-growing level counter.
    void ReportLevelStart(int currentLevel) { levelStarts_.push_back(currentLevel); }
    const std::vector<int>& LevelStarts() const { return levelStarts_; }
    // The tap prompt was shown, with the looping content level.
    void ReportProgressTap(int level) { progressTaps_.push_back(level); }
    const std::vector<int>& ProgressTaps() const { return progressTaps_; }
    // The player's first touch of a race, with the looping content level.
    void ReportProgressStart(int level) {
        lastProgressStartLevel_ = level;
        ++progressStartReports_;
    }
    int ProgressStartReports() const { return progressStartReports_; }
    int LastProgressStartLevel() const { return lastProgressStartLevel_; }
    int LoginLoadingTimeReports() const { return loginLoadingTimeReports_; }
    long long LastLoginLoadingTime() const { return lastLoginLoadingTime_; }
    int LastLoginLoadingLevel() const { return lastLoginLoadingLevel_; }

    // One tutorial step of a level passed.
    struct GuideStep {
        int level = 0;
        int step = 0;
        friend bool operator==(const GuideStep&, const GuideStep&) = default;
    };
    void ReportGuide(int level, int step) { guideReports_.push_back(GuideStep{level, step}); }
    // Every guide step reported so far, in order.
    const std::vector<GuideStep>& GuideReports() const { return guideReports_; }

    // One steering gesture of an operation level: its seconds, its horizontal drag as a share
    // of the screen width, and the ever-growing level counter.
    struct LevelOperation {
        float time = 0.0f;
        float moveOperationScreenWidth = 0.0f;
        int level = 0;
        friend bool operator==(const LevelOperation&, const LevelOperation&) = default;
    };
    void ReportLevelOperation(float time, float moveOperationScreenWidth, int level) {
        levelOperations_.push_back(LevelOperation{time, moveOperationScreenWidth, level});
    }
    const std::vector<LevelOperation>& LevelOperations() const { return levelOperations_; }
    // The player's finishing place (1 = first) in the race tutorial level.
    void ReportGuide3(int rank) { guide3Ranks_.push_back(rank); }
    const std::vector<int>& Guide3Ranks() const { return guide3Ranks_; }

    // How long an enemy car stayed out of reach before the player first came close, seconds.
    struct ChaseTime {
        float chaseTime = 0.0f;
        int level = 0;
        friend bool operator==(const ChaseTime&, const ChaseTime&) = default;
    };
    void ReportChaseTime(float chaseTime, int level) {
        chaseTimes_.push_back(ChaseTime{chaseTime, level});
    }
    const std::vector<ChaseTime>& ChaseTimes() const { return chaseTimes_; }
    // One ram on an enemy car: the player's enemy hits so far and the seconds since the last.
    struct EnemyHit {
        int level = 0;
        int hitEnemyCount = 0;
        float hitEnemyGapTime = 0.0f;
        friend bool operator==(const EnemyHit&, const EnemyHit&) = default;
    };
    void ReportEnemyHit(int level, int hitEnemyCount, float hitEnemyGapTime) {
        enemyHits_.push_back(EnemyHit{level, hitEnemyCount, hitEnemyGapTime});
    }
    const std::vector<EnemyHit>& EnemyHits() const { return enemyHits_; }

private:
    int gameLaunchReports_ = 0;
    int loginLoadingTimeReports_ = 0;
    int progressStartReports_ = 0;
    std::vector<int> levelStarts_;
    std::vector<int> progressTaps_;
    int lastProgressStartLevel_ = 0;
    long long lastLoginLoadingTime_ = 0;
    int lastLoginLoadingLevel_ = 0;
    int levelLoadingTimeReports_ = 0;
    long long lastLevelLoadingTime_ = 0;
    int lastLevelLoadingLevel_ = 0;
    std::vector<GuideStep> guideReports_;
    std::vector<LevelOperation> levelOperations_;
    std::vector<int> guide3Ranks_;
    std::vector<ChaseTime> chaseTimes_;
    std::vector<EnemyHit> enemyHits_;
};

}  // namespace game
