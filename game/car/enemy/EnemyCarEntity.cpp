/*
 * Serves the car's movement and steering values from one settings record, which is looked up
 * through the asset reference on each call, and puts the visuals into their resting state on init.
 */
#include "game/car/enemy/EnemyCarEntity.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

void EnemyCarEntity::OnWarm() {
    EnemyCarSetting();
}

const game::EnemyCarSetting& EnemyCarEntity::EnemyCarSetting() const {
    // The car's name goes along so that a failed read can say which car asked.
    return enemyCarSetting_.Get(Name());
}

float EnemyCarEntity::ReachSidePositionMaxDuration() const {
    return EnemyCarSetting().SpeedProperty().ReachSidePositionMaxDuration();
}

float EnemyCarEntity::SideSpeedStartDecelerateDistance() const {
    return EnemyCarSetting().SpeedProperty().SideSpeedStartDecelerateDistance();
}

const CarSteerProperty& EnemyCarEntity::SteerProperty() const {
    return EnemyCarSetting().SteerProperty();
}

void EnemyCarEntity::OnInit(void* userData) {
    CarBaseEntity::OnInit(userData);
    if (animator_ != nullptr) {
        animator_->SetEnabled(false);
    }
    // Clearing as well as stopping removes particles still alive from an earlier use of the same
    // car.
    if (collideByPlayerFx_ != nullptr) {
        collideByPlayerFx_->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
    // Read last, so a broken settings reference does not keep the rest of init from running.
    EnemyCarSetting();
}

}  // namespace game
