/*
 * Records gameplay reports in memory and sends them as analytics events. A typical Report method
 * first stores its arguments, then runs StartWrite, AddParameter and FlushEvent on the one
 * eventWriter, so an event must be flushed before the next begins. The writer reads the clients
 * straight from clients_. OnEnable starts those clients once, and a client added after that is
 * started as it is added.
 */
#include "game/report/ReportEventSystem.h"

#include <stdexcept>
#include <utility>

#include "game/data/GameDataSystem.h"
#include "game/data/ReportSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"
#include "game/report/ReportEnvironment.h"
#include "game/report/ReportEventName.h"
#include "game/report/ReportParameterName.h"

namespace game {
namespace {

using Name = ReportParameterName;

// Takes 64 bits so that the millisecond times pass through the same helper as the int values
// without being narrowed.
std::string Int(std::int64_t value) {
    return ReportText::Integer(value);
}

std::string Float(float value) {
    return ReportText::Float(value);
}

}  // namespace

ReportEventSystem::ReportEventSystem() : eventWriter(clients_) {}

// The writer is bound to the member clients_, not to the parameter, whose contents have been moved
// away.
ReportEventSystem::ReportEventSystem(Clients clients)
    : clients_(std::move(clients)), eventWriter(clients_) {}

ReportEventSystem::~ReportEventSystem() = default;

void ReportEventSystem::OnEnable() {
    SystemBase::OnEnable();
    // Enabling the system again after a disable must not initialize the clients a second time.
    if (clientsStarted_) {
        return;
    }
    // Set before the loop, so if a client throws while starting, a later OnEnable does not start
    // the others twice.
    clientsStarted_ = true;
    // The attribution service first: it attributes the install, which the social one does not.
    for (ReportService service : {ReportService::Attribution, ReportService::Social}) {
        for (const std::unique_ptr<IReportClient>& client : clients_) {
            if (client->Service() == service) {
                InitializeClient(*client);
            }
        }
    }
}

void ReportEventSystem::AddClientImpl(std::unique_ptr<IReportClient> client) {
    // Refused here because OnEnable and FlushEvent use the stored pointers without a null check.
    if (client == nullptr) {
        throw std::invalid_argument("ReportEventSystem::AddClient needs a client");
    }
    clients_.push_back(std::move(client));
    // Before the first OnEnable the client just waits in the list and is started there; afterwards
    // that loop will not run again, so it has to be started now.
    if (clientsStarted_) {
        InitializeClient(*clients_.back());
    }
}

void ReportEventSystem::InitializeClient(IReportClient& client) const {
    if (client.Service() != ReportService::Attribution) {
        client.Initialize(ReportClientSetup{});
        return;
    }
    // Only the Android key: the desktop builds stand in for the Android one, and the iOS
    // fields belong to a build this game does not make.
    const ReportSetting* setting = SettingUtility::ReportSetting();
    // Without the setting the key is empty, and the client is still started with the application
    // identifier.
    const std::string_view key =
        setting != nullptr ? std::string_view(setting->AppsFlyerDevKeyAndroid()) : "";
    client.Initialize(ReportClientSetup{key, ReportEnvironment::ApplicationIdentifier()});
}

// A query that has been set replaces the renderer's answer, so the reported value can be chosen
// without a graphics device.
bool ReportEventSystem::ComputeShaderSupport() const {
    return computeShaderQuery_ ? computeShaderQuery_()
                               : ReportEnvironment::DeviceSupportsComputeShaders();
}

// The returned texts go out as the upgradeType value, so changing one changes the reported data. A
// value outside the enum throws.
const char* ReportEventSystem::PropertyTypeName(PlayerPropertyType type) {
    switch (type) {
        case PlayerPropertyType::Boost:
            return "Boost";
        case PlayerPropertyType::Damage:
            return "Damage";
        case PlayerPropertyType::Bonus:
            return "Bonus";
    }
    throw std::out_of_range("upgradeType");
}

void ReportEventSystem::ReportGameLaunch() {
    // Counts calls, not events sent: it goes up even when the launch is not the first or the save
    // data is missing.
    ++gameLaunchReports_;
    const GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        throw GameLogicException("ReportEventSystem 需要 GameDataSystem");
    }
    // The register event belongs to the first launch only. A saved count of 1 sends it; 2 or more
    // returns here without touching the writer.
    if (data->GameLaunchTimes() != 1) {
        return;
    }
    eventWriter.StartWrite(ReportEventName::Register);
    eventWriter.AddParameter(Name::ComputeShaderSupport, ComputeShaderSupport() ? "1" : "0");
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportLoginLoadingTime(long long elapsedMilliseconds, int currentLevel) {
    // Only the latest time and level are kept, along with a count. They are stored before the
    // writer runs, so they remain even if StartWrite throws for lack of save data.
    lastLoginLoadingTime_ = elapsedMilliseconds;
    lastLoginLoadingLevel_ = currentLevel;
    ++loginLoadingTimeReports_;
    eventWriter.StartWrite(ReportEventName::StartLoadingTime);
    eventWriter.AddParameter(Name::LoadTime, Int(elapsedMilliseconds));
    eventWriter.AddParameter(Name::Level, Int(currentLevel));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportLevelLoadingTime(long long loadMilliSeconds, int currentLevel) {
    // Unlike the login time, each level load keeps its own entry, in call order.
    levelLoadingTimes_.push_back(LevelLoadingTime{loadMilliSeconds, currentLevel});
    eventWriter.StartWrite(ReportEventName::LevelLoadingTime);
    eventWriter.AddParameter(Name::LoadTime, Int(loadMilliSeconds));
    eventWriter.AddParameter(Name::Level, Int(currentLevel));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportLevelStart(int currentLevel) {
    levelStarts_.push_back(currentLevel);
    // The level's chase and hit reports come during its play: their room is made now.
    chaseTimes_.reserve(chaseTimes_.size() + kChaseReportsPerLevel);
    // Room is added on top of what earlier levels recorded: with 10 hits stored, capacity becomes
    // at least 10 + kEnemyHitReportsPerLevel. More hits than that are still recorded, but the
    // vector may then allocate during play.
    enemyHits_.reserve(enemyHits_.size() + kEnemyHitReportsPerLevel);
    eventWriter.StartWrite(ReportEventName::LevelStart);
    eventWriter.AddParameter(Name::Level, Int(currentLevel));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportProgressTap(int level) {
    progressTaps_.push_back(level);
    eventWriter.StartWrite(ReportEventName::ProgressTap);
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportProgressStart(int level) {
    // Keeps just the last level and a count, where ReportProgressTap keeps the whole list.
    lastProgressStartLevel_ = level;
    ++progressStartReports_;
    eventWriter.StartWrite(ReportEventName::ProgressStart);
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportGuide(int level, int step) {
    // Level and step are stored as a pair, so repeated steps show up as separate entries.
    guideReports_.push_back(GuideStep{level, step});
    eventWriter.StartWrite(ReportEventName::Tutorial);
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.AddParameter(Name::step, Int(step));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportLevelOperation(float time, float moveOperationScreenWidth,
                                             int level) {
    // Equal size and capacity mean the next push_back would have to reallocate. This also covers
    // the first call, when both are zero.
    if (levelOperations_.capacity() == levelOperations_.size()) {
        // Grown in large steps: a record per steering gesture must not allocate every few.
        levelOperations_.reserve(levelOperations_.size() + kLevelOperationReserve);
    }
    levelOperations_.push_back(LevelOperation{time, moveOperationScreenWidth, level});
    eventWriter.StartWrite(ReportEventName::LevelOperation);
    eventWriter.AddParameter(Name::MoveOperationTime, Float(time));
    eventWriter.AddParameter(Name::MoveOperationScreenWidth, Float(moveOperationScreenWidth));
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.FlushEvent();
}

// The rank is the only parameter besides the defaults; no level is sent with this event.
void ReportEventSystem::ReportGuide3(int rank) {
    guide3Ranks_.push_back(rank);
    eventWriter.StartWrite(ReportEventName::Tutorial3);
    eventWriter.AddParameter(Name::rank, Int(rank));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportLevelComplete(int level, int averageFrameInRace, int raceSeconds,
                                            int accelerateTimes, int hitStaticObstacleTimes,
                                            int hitNpcCount, int hitEnemyCount, int boostLevel,
                                            int damageLevel, int bonusLevel) {
    // Filled by position from ten arguments, nearly all plain ints of the same type, so the
    // compiler will not notice two that are swapped. The order here has to follow the fields of
    // LevelComplete.
    levelCompletes_.push_back(LevelComplete{level, averageFrameInRace, raceSeconds, accelerateTimes,
                                            hitStaticObstacleTimes, hitNpcCount, hitEnemyCount,
                                            boostLevel, damageLevel, bonusLevel});
    eventWriter.StartWrite(ReportEventName::LevelComplete);
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.AddParameter(Name::averageFrameInRace, Int(averageFrameInRace));
    eventWriter.AddParameter(Name::raceSeconds, Int(raceSeconds));
    eventWriter.AddParameter(Name::accelerateTimes, Int(accelerateTimes));
    eventWriter.AddParameter(Name::hitStaticObstacleTimes, Int(hitStaticObstacleTimes));
    // The two hit counts are sent under keys that say Times, while the arguments say Count; the
    // neighbouring hitEnemyCount key belongs to ReportEnemyHit.
    eventWriter.AddParameter(Name::hitNpcTimes, Int(hitNpcCount));
    eventWriter.AddParameter(Name::hitEnemyTimes, Int(hitEnemyCount));
    eventWriter.AddParameter(Name::boostLevel, Int(boostLevel));
    eventWriter.AddParameter(Name::damageLevel, Int(damageLevel));
    eventWriter.AddParameter(Name::bonusLevel, Int(bonusLevel));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportEvaluationComplete(int level, int rewardCoin, int accumulateCoin) {
    // Both coin values are passed on as given; nothing is added up here.
    evaluationCompletes_.push_back(EvaluationComplete{level, rewardCoin, accumulateCoin});
    eventWriter.StartWrite(ReportEventName::EvaluationComplete);
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.AddParameter(Name::rewardCoin, Int(rewardCoin));
    eventWriter.AddParameter(Name::accumulateCoin, Int(accumulateCoin));
    eventWriter.FlushEvent();
}

// The time comes before the level here, the reverse of ReportEnemyHit. Int and float convert to
// each other silently, so swapped arguments would still compile at the call.
void ReportEventSystem::ReportChaseTime(float chaseTime, int level) {
    chaseTimes_.push_back(ChaseTime{chaseTime, level});
    eventWriter.StartWrite(ReportEventName::ChaseProgress);
    eventWriter.AddParameter(Name::chaseTime, Float(chaseTime));
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportEnemyHit(int level, int hitEnemyCount, float hitEnemyGapTime) {
    // Stored in the room that ReportLevelStart reserved, so a hit during play normally needs no
    // new allocation for the record.
    enemyHits_.push_back(EnemyHit{level, hitEnemyCount, hitEnemyGapTime});
    eventWriter.StartWrite(ReportEventName::EnemyHit);
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.AddParameter(Name::hitEnemyCount, Int(hitEnemyCount));
    eventWriter.AddParameter(Name::hitEnemyGapTime, Float(hitEnemyGapTime));
    eventWriter.FlushEvent();
}

void ReportEventSystem::ReportUpgrade(int level, PlayerPropertyType upgradeType, int upgradeLevel,
                                      int lastCoin) {
    // Looked up first because it throws for an unknown type: nothing has been recorded and no
    // event started by then, so the history and the writer stay as they were.
    const char* typeName = PropertyTypeName(upgradeType);
    upgrades_.push_back(Upgrade{level, upgradeType, upgradeLevel, lastCoin});
    eventWriter.StartWrite(ReportEventName::ProgressUpgrade);
    eventWriter.AddParameter(Name::Level, Int(level));
    eventWriter.AddParameter(Name::upgradeType, typeName);
    eventWriter.AddParameter(Name::upgradeLevel, Int(upgradeLevel));
    eventWriter.AddParameter(Name::lastCoin, Int(lastCoin));
    eventWriter.FlushEvent();
}

}  // namespace game
