/*
 * Watches the gap along Z between one enemy and the player, and on the first gap below the
 * threshold stops time, raises the tip event and removes all attached records. The records find
 * each other through a static list that attach and detach keep up to date. That list must not be
 * walked directly during removal, because each removed record erases itself from it.
 */
#include "game/car/enemy/EnemyCarDistanceRecord.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/GameSetting.h"
#include "game/data/SettingUtility.h"
#include "game/events/OnEnemyCarTimeStopTipEventArgs.h"
#include "game/kernel/Framework.h"

namespace game {

void EnemyCarDistanceRecord::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    const GameSetting* setting = SettingUtility::GameSetting();
    // Without settings the threshold is 0, so the stop comes only once the player has passed the
    // enemy.
    chaseDistance_ = setting != nullptr ? setting->TimeStopDistanceToEnemy() : 0.0f;
    const LevelCarSystem* cars = LevelCarSystem::Get();
    // Looked up once. If there is no player car yet, this record stays idle for as long as it is
    // attached.
    playerCarEntity_ = cars != nullptr ? cars->PlayerCar() : nullptr;
    attached_.push_back(this);
    // Matching the capacity rather than the size means the later copy fits however many records
    // have joined.
    detaching_.reserve(attached_.capacity());
}

void EnemyCarDistanceRecord::OnComponentDetach() {
    attached_.erase(std::remove(attached_.begin(), attached_.end(), this), attached_.end());
    playerCarEntity_ = nullptr;
    SpecificEntityComponentBase::OnComponentDetach();
}

void EnemyCarDistanceRecord::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    if (playerCarEntity_ == nullptr) {
        return;
    }
    // Signed: positive while the enemy is ahead, negative once passed, which also triggers the
    // stop. With a threshold of 30 and the enemy at z 130, a player at 95 gives 35 and nothing
    // happens, while one at 101 gives 29 and time stops.
    const float lead = OwnerEntityType()->CachedTransform()->Position().z -
                       playerCarEntity_->CachedTransform()->Position().z;
    if (lead >= chaseDistance_) {
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    if (framework::EventComponent* hub = Framework::EventComponent()) {
        hub->Fire(this, OnEnemyCarTimeStopTipEventArgs::Create());
    }
    // Detaching edits the list, so walk a copy; this record goes too.
    detaching_.assign(attached_.begin(), attached_.end());
    // This record is among those removed, so from here on the code uses only the static lists and
    // no member of its own.
    for (EnemyCarDistanceRecord* record : detaching_) {
        record->RemoveSelf();
    }
    detaching_.clear();
}

}  // namespace game
