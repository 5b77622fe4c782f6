/*
 * Settles a finished level: it gathers the run's figures, reports them, shows the evaluation
 * screen and, once that screen has completed, announces the result and leaves through port 0.
 * OnEnter starts the virtual EvaluateAsync as a detached task; an override can do its own waiting
 * first and then await EvaluateAndPayAsync, as the chase node does. Screen and node meet in
 * openParameter, whose callback sets the evaluationFormComplete flag that the node polls.
 */
#include "game/level/LevelEvaluationBaseNode.h"

#include <cmath>

#include "engine/async/AsyncScheduler.h"
#include "framework/event/EventComponent.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelTable.h"
#include "game/data/SettingUtility.h"
#include "game/events/OnLevelEvaluationCompleteEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLogicException.h"
#include "game/level/LevelTimerSystem.h"
#include "game/quality/QualitySystem.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"

namespace game {

namespace {

// Throws instead of returning null, since without save data there is no level, bonus level or coin
// count to settle with.
GameDataSystem& Data() {
    GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr) {
        throw GameLogicException("没有存档系统,无法结算关卡");
    }
    return *data;
}

PlayerCarEntity& PlayerCar() {
    const LevelCarSystem* cars = LevelCarSystem::Get();
    PlayerCarEntity* car = cars != nullptr ? cars->PlayerCar() : nullptr;
    if (car == nullptr) {
        throw GameLogicException("没有玩家车辆,无法结算关卡");
    }
    return *car;
}

}  // namespace

void LevelEvaluationBaseNode::OnEnter() {
    EvaluateAsync().Forget();
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
int LevelEvaluationBaseNode::RoundHalfToEven(float value) {
    // The default rounding mode of nearbyint is to nearest, ties to even.
    return static_cast<int>(std::nearbyint(value));
}

// Level 0 pays exactly the base coins, and each bonus level adds the same share of them. If the
// share were 0.25, level 2 on 103 coins would give 1.5 * 103 = 154.5, which rounds to 154.
int LevelEvaluationBaseNode::BonusCount(int bonusLevel, int evaluationCoin) {
    const float share = static_cast<float>(bonusLevel) * kBonusShareEachLevel + 1.0f;
    const float reward = share * static_cast<float>(evaluationCoin);
    return RoundHalfToEven(reward);
}

int LevelEvaluationBaseNode::GetCurrentLevelBonusCount() {
    const GameDataSystem& data = Data();
    const LevelTable::Value& row = LevelTable::GetValueOrClampToMaxIdValue(data.CurrentLevel());
    return BonusCount(data.BonusLevel(), row.EvaluationCoin());
}

void LevelEvaluationBaseNode::SetGameBestPassTime(float passTime) {
    Data().SetBestGamePassTime(passTime);
}

engine::Task<void> LevelEvaluationBaseNode::EvaluateAndPayAsync() {
    const LifeToken::Watcher life = Life();
    GameDataSystem& data = Data();
    PlayerCarEntity& car = PlayerCar();
    currentLevel = data.CurrentLevel();
    // The quality, timer and report systems are optional: a missing one gives 0 or skips its
    // report. Save data, car and collector are required and throw.
    QualitySystem* quality = QualitySystem::Get();
    const int averageFrameRate = quality != nullptr ? quality->StopRecordAverageFrameRate() : 0;
    const LevelTimerSystem* timer = LevelTimerSystem::Get();
    // Read once before the screen opens, so that the report, the best time, the screen and the
    // final event all carry the same time.
    const float passTime = timer != nullptr ? timer->RealRacingSeconds() : 0.0f;

    auto* collector = car.GetComponent<CarPlayerInfoCollector>(CarPlayerInfoCollector::UniqueId());
    if (collector == nullptr) {
        throw GameLogicException("玩家车辆没有CarPlayerInfoCollector,无法结算关卡");
    }
    if (const GameSetting* setting = SettingUtility::GameSetting()) {
        // Read once, since a report clears it: a level listed twice reports twice.
        const bool measuring = collector->IsTimeCount;
        for (const std::int32_t entry : setting->OperationLevel()) {
            if (entry == currentLevel && measuring) {
                collector->PlayerInfoReportInEvaluation();
            }
        }
    }
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        report->ReportLevelComplete(
            currentLevel, averageFrameRate, RoundHalfToEven(passTime), collector->AccelerateCount(),
            collector->HitStaticObstacleCount(), collector->HitNpcCount, collector->HitEnemyCount,
            data.BoostLevel(), data.DamageLevel(), data.BonusLevel());
    }
    // Done only after both reports have read the counts; collector must not be used from here on.
    if (car.ContainComponent(CarPlayerInfoCollector::UniqueId())) {
        car.RemoveComponent(CarPlayerInfoCollector::UniqueId());
    }
    SetGameBestPassTime(passTime);

    // Cleared before the callback is handed out. Clearing it after the form has opened could wipe
    // out a completion that had already arrived, and the wait would not end.
    evaluationFormComplete = false;
    // The screen may hold the callback longer than the node lives, so it asks the captured watcher
    // before it writes to the node.
    openParameter.onComplete = [this, life] {
        if (!life.expired()) {
            evaluationFormComplete = true;
        }
    };
    openParameter.gainCoinCount = GetCurrentLevelBonusCount();
    openParameter.levelPassTime = passTime;
    // The form gets the address of a member and not of a local, so the parameter lasts as long as
    // the node does.
    co_await UIUtility::OpenFormAsync(UIFormType::EvaluationForm(), &openParameter);
    if (life.expired()) {
        co_return;
    }
    // The node may be freed while it waits (the graph shuts down): then the wait ends too.
    engine::WaitUntilAwaitable collected(
        [this, life] { return life.expired() || evaluationFormComplete; });
    co_await collected;
    if (life.expired()) {
        co_return;
    }

    const int reward = GetCurrentLevelBonusCount();
    // By now the coin counter has credited the reward.
    const int coins = Data().Coin();
    // Report and event go out before ExitProcedure and carry the same reward and coin total.
    // Either is skipped when its system is missing, and the node still leaves.
    if (ReportEventSystem* after = ReportEventSystem::Get()) {
        after->ReportEvaluationComplete(currentLevel, reward, coins);
    }
    if (framework::EventComponent* hub = Framework::EventComponent()) {
        hub->Fire(this, OnLevelEvaluationCompleteEventArgs::Create(currentLevel, IsChaseLevel(),
                                                                   passTime, reward, coins));
    }
    ExitProcedure(0);
}

}  // namespace game
