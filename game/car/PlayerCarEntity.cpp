/*
 * Answers the base car's questions about side movement and steering from one settings record,
 * fetched through PlayerCarSetting() on each call.
 */
#include "game/car/PlayerCarEntity.h"

#include "engine/particles/ParticleSystem.h"

namespace game {

const game::PlayerCarSetting& PlayerCarEntity::PlayerCarSetting() const {
    // Name() goes along so that a failed read can name this car.
    return playerCarSetting_.Get(Name());
}

float PlayerCarEntity::ReachSidePositionMaxDuration() const {
    return PlayerCarSetting().SpeedProperty().ReachSidePositionMaxDuration();
}

float PlayerCarEntity::SideSpeedStartDecelerateDistance() const {
    return PlayerCarSetting().SpeedProperty().SideSpeedStartDecelerateDistance();
}

const CarSteerProperty& PlayerCarEntity::SteerProperty() const {
    return PlayerCarSetting().SteerProperty();
}

void PlayerCarEntity::OnInit(void* userData) {
    CarBaseEntity::OnInit(userData);
    // Read now, so broken content shows up when the car is first made rather than mid-race.
    PlayerCarSetting();
}

void PlayerCarEntity::OnShow(void* userData) {
    CarBaseEntity::OnShow(userData);
    if (collideFx_ != nullptr) {
        // Clearing also removes particles already in the air, which would stay visible if only the
        // emission stopped.
        collideFx_->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
}

}  // namespace game
