#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/PlayerPropertyType.h"
#include "game/kernel/SystemBase.h"
#include "game/report/EventWriter.h"
#include "game/report/IReportClient.h"

namespace game {

// The analytics reporter: every Report operation writes one event, with the five defaults and
// its own parameters, and sends it to the attribution and the social client at once; nothing
// is queued or retried. Reporting needs the save-data system (the defaults come from it).
//
// Each operation also keeps what it was asked, read back through the accessors below, so the
// flow that calls it can be tested without reading events.
class ReportEventSystem : public SpecificSystemBase<ReportEventSystem> {
public:
    using Clients = std::vector<std::unique_ptr<IReportClient>>;
    using ComputeShaderQuery = std::function<bool()>;

    // No clients: the events are built and go nowhere (tests add a MemoryReportClient).
    ReportEventSystem();
    // Start-up hands over the desktop clients (CreateDesktopReportClients).
    explicit ReportEventSystem(Clients clients);
    ~ReportEventSystem() override;

    // Available, then the clients start: the attribution ones with the developer key of the
    // report setting and the application identifier, the social ones without either.
    void OnEnable() override;

    // Adds a client; one added to an enabled system starts at once. Returns the client.
    template <typename T>
    T* AddClient(std::unique_ptr<T> client) {
        T* raw = client.get();
        AddClientImpl(std::move(client));
        return raw;
    }
    const Clients& GetClients() const { return clients_; }
    EventWriter& Writer() { return eventWriter; }

    // Where "ComputeShaderSupport" comes from; empty asks the renderer.
    void SetComputeShaderQuery(ComputeShaderQuery query) { computeShaderQuery_ = std::move(query); }

    // The register event, on the first launch only (the saved GameLaunchTimes is 1).
    void ReportGameLaunch();
    // Calls of ReportGameLaunch, first launch or not.
    int GameLaunchReports() const { return gameLaunchReports_; }

    // How long the first level took to load, and the ever-growing level counter.
    void ReportLoginLoadingTime(long long elapsedMilliseconds, int currentLevel);
    int LoginLoadingTimeReports() const { return loginLoadingTimeReports_; }
    long long LastLoginLoadingTime() const { return lastLoginLoadingTime_; }
    int LastLoginLoadingLevel() const { return lastLoginLoadingLevel_; }

    // How long the next level took to load, and the ever-growing level counter.
    struct LevelLoadingTime {
        long long loadMilliSeconds = 0;
        int level = 0;
        friend bool operator==(const LevelLoadingTime&, const LevelLoadingTime&) = default;
    };
    void ReportLevelLoadingTime(long long loadMilliSeconds, int currentLevel);
    const std::vector<LevelLoadingTime>& LevelLoadingTimes() const { return levelLoadingTimes_; }

    // A level began, with the ever-growing level counter.
    void ReportLevelStart(int currentLevel);
    const std::vector<int>& LevelStarts() const { return levelStarts_; }
    // The tap prompt was shown, with the looping content level.
    void ReportProgressTap(int level);
    const std::vector<int>& ProgressTaps() const { return progressTaps_; }
    // The player's first touch of a race, with the looping content level.
    void ReportProgressStart(int level);
    int ProgressStartReports() const { return progressStartReports_; }
    int LastProgressStartLevel() const { return lastProgressStartLevel_; }

    // One tutorial step of a level passed.
    struct GuideStep {
        int level = 0;
        int step = 0;
        friend bool operator==(const GuideStep&, const GuideStep&) = default;
    };
    void ReportGuide(int level, int step);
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
    void ReportLevelOperation(float time, float moveOperationScreenWidth, int level);
    // Steering gestures the record grows by at once (a level has some dozens).
    static constexpr std::size_t kLevelOperationReserve = 1024;
    const std::vector<LevelOperation>& LevelOperations() const { return levelOperations_; }
    // The player's finishing place (1 = first) in the race tutorial level.
    void ReportGuide3(int rank);
    const std::vector<int>& Guide3Ranks() const { return guide3Ranks_; }

    // The statistics of a finished race: fps, race seconds and counts, and the player car's
    // upgrade levels.
    struct LevelComplete {
        int level = 0;
        int averageFrameInRace = 0;
        int raceSeconds = 0;
        int accelerateTimes = 0;
        int hitStaticObstacleTimes = 0;
        int hitNpcCount = 0;
        int hitEnemyCount = 0;
        int boostLevel = 0;
        int damageLevel = 0;
        int bonusLevel = 0;
        friend bool operator==(const LevelComplete&, const LevelComplete&) = default;
    };
    void ReportLevelComplete(int level, int averageFrameInRace, int raceSeconds,
                             int accelerateTimes, int hitStaticObstacleTimes, int hitNpcCount,
                             int hitEnemyCount, int boostLevel, int damageLevel, int bonusLevel);
    const std::vector<LevelComplete>& LevelCompletes() const { return levelCompletes_; }

    // The evaluation paid rewardCoin, leaving the player accumulateCoin in all.
    struct EvaluationComplete {
        int level = 0;
        int rewardCoin = 0;
        int accumulateCoin = 0;
        friend bool operator==(const EvaluationComplete&, const EvaluationComplete&) = default;
    };
    void ReportEvaluationComplete(int level, int rewardCoin, int accumulateCoin);
    const std::vector<EvaluationComplete>& EvaluationCompletes() const {
        return evaluationCompletes_;
    }

    // How long an enemy car stayed out of reach before the player first came close, seconds.
    struct ChaseTime {
        float chaseTime = 0.0f;
        int level = 0;
        friend bool operator==(const ChaseTime&, const ChaseTime&) = default;
    };
    void ReportChaseTime(float chaseTime, int level);
    const std::vector<ChaseTime>& ChaseTimes() const { return chaseTimes_; }
    // One ram on an enemy car: the player's enemy hits so far and the seconds since the last.
    struct EnemyHit {
        int level = 0;
        int hitEnemyCount = 0;
        float hitEnemyGapTime = 0.0f;
        friend bool operator==(const EnemyHit&, const EnemyHit&) = default;
    };
    void ReportEnemyHit(int level, int hitEnemyCount, float hitEnemyGapTime);
    const std::vector<EnemyHit>& EnemyHits() const { return enemyHits_; }

    // A bought upgrade, with the looping content level: the property, its new level and the
    // coins left after paying.
    struct Upgrade {
        int level = 0;
        PlayerPropertyType upgradeType = PlayerPropertyType::Boost;
        int upgradeLevel = 0;
        int lastCoin = 0;
        friend bool operator==(const Upgrade&, const Upgrade&) = default;
    };
    void ReportUpgrade(int level, PlayerPropertyType upgradeType, int upgradeLevel, int lastCoin);
    const std::vector<Upgrade>& Upgrades() const { return upgrades_; }

    // "Boost", "Damage" or "Bonus"; throws std::out_of_range for other values.
    static const char* PropertyTypeName(PlayerPropertyType type);

private:
    void AddClientImpl(std::unique_ptr<IReportClient> client);
    void InitializeClient(IReportClient& client) const;
    bool ComputeShaderSupport() const;

    // Chase-time and enemy-hit reports one level makes during its play at most (records),
    // for the room its start makes.
    static constexpr std::size_t kChaseReportsPerLevel = 16;
    static constexpr std::size_t kEnemyHitReportsPerLevel = 64;

    Clients clients_;
    EventWriter eventWriter;
    ComputeShaderQuery computeShaderQuery_;
    bool clientsStarted_ = false;

    int gameLaunchReports_ = 0;
    int loginLoadingTimeReports_ = 0;
    int progressStartReports_ = 0;
    std::vector<int> levelStarts_;
    std::vector<int> progressTaps_;
    int lastProgressStartLevel_ = 0;
    long long lastLoginLoadingTime_ = 0;
    int lastLoginLoadingLevel_ = 0;
    std::vector<LevelLoadingTime> levelLoadingTimes_;
    std::vector<GuideStep> guideReports_;
    std::vector<LevelOperation> levelOperations_;
    std::vector<int> guide3Ranks_;
    std::vector<LevelComplete> levelCompletes_;
    std::vector<EvaluationComplete> evaluationCompletes_;
    std::vector<ChaseTime> chaseTimes_;
    std::vector<EnemyHit> enemyHits_;
    std::vector<Upgrade> upgrades_;
};

}  // namespace game
