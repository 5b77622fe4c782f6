/*
 * Measures how long one enemy car keeps its distance from the player and passes that, along with
 * the rams it takes, to ReportEventSystem. The update adds up chase time until the lead drops
 * below the chase distance, then reports it once. The ram handler reports a hit count and the time
 * since the last hit. Those two values sit on the player's CarPlayerInfoCollector, so they run
 * across enemies, while the chase time belongs to this car.
 */
#include "game/car/enemy/EnemyCarInfoCollector.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/report/ReportEventSystem.h"

namespace game {

namespace {

int CurrentLevel() {
    const GameDataSystem* data = GameDataSystem::Get();
    return data != nullptr ? data->CurrentLevel() : 0;
}

// The gap since the last ram is the player's, not each enemy's: with several enemies only the
// first collector of a frame moves it on, so it counts seconds rather than enemy-seconds.
int lastGapFrame = -1;

}  // namespace

void EnemyCarInfoCollector::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const GameSetting* setting = SettingUtility::GameSetting();
    chaseDistance_ = setting != nullptr ? setting->ChaseDistance() : 0.0f;
    const LevelCarSystem* cars = LevelCarSystem::Get();
    // Looked up only here, so the player car has to be registered before this attaches; with null,
    // neither updates nor rams record anything.
    playerCarEntity_ = cars != nullptr ? cars->PlayerCar() : nullptr;
    SubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(),
                        EventHandler::Create<&EnemyCarInfoCollector::OnCollideByPlayerCar>(this));
}

void EnemyCarInfoCollector::OnComponentDetach() {
    UnSubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(),
                          EventHandler::Create<&EnemyCarInfoCollector::OnCollideByPlayerCar>(this));
    playerCarEntity_ = nullptr;
    SpecificEntityComponentBase::OnComponentDetach();
}

CarPlayerInfoCollector* EnemyCarInfoCollector::PlayerInfoCollector() const {
    return playerCarEntity_ != nullptr ? playerCarEntity_->GetComponent<CarPlayerInfoCollector>(
                                             CarPlayerInfoCollector::UniqueId())
                                       : nullptr;
}

void EnemyCarInfoCollector::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    CarPlayerInfoCollector* player = PlayerInfoCollector();
    // Runs ahead of the chase checks because the gap between rams must go on counting after the
    // chase time has been reported.
    if (player != nullptr && lastGapFrame != engine::Time::FrameCount()) {
        lastGapFrame = engine::Time::FrameCount();
        player->HitEnemyGapTime += elapseSeconds;
    }
    if (isChaseTime_ || playerCarEntity_ == nullptr) {
        return;
    }
    const float lead = OwnerEntityType()->CachedTransform()->Position().z -
                       playerCarEntity_->CachedTransform()->Position().z;
    // With a chase distance of 30, a lead of 30 still adds this frame's time, while 29.9 ends the
    // chase and adds nothing.
    if (lead >= chaseDistance_) {
        chaseTime_ += elapseSeconds;
        return;
    }
    if (ReportEventSystem* reports = ReportEventSystem::Get()) {
        reports->ReportChaseTime(chaseTime_, CurrentLevel());
    }
    isChaseTime_ = true;
}

void EnemyCarInfoCollector::OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e) {
    CarPlayerInfoCollector* player = PlayerInfoCollector();
    if (player == nullptr) {
        return;
    }
    ++player->HitEnemyCount;
    if (ReportEventSystem* reports = ReportEventSystem::Get()) {
        reports->ReportEnemyHit(CurrentLevel(), player->HitEnemyCount, player->HitEnemyGapTime);
    }
    // Cleared only after the report, which needs the full gap.
    player->HitEnemyGapTime = 0.0f;
}

}  // namespace game
