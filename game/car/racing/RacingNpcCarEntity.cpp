/*
 * Answers the car's tuning queries from one racing setting, looked up by the entity's name. The
 * collision, side movement and steering getters all pass through that lookup, so they draw on the
 * same record.
 */
#include "game/car/racing/RacingNpcCarEntity.h"

#include "engine/particles/ParticleSystem.h"

namespace game {

void RacingNpcCarEntity::OnWarm() {
    // The result is dropped: the call is made for the lookup itself, ahead of the first real use.
    RacingNpcCarSetting();
}

const game::RacingNpcCarSetting& RacingNpcCarEntity::RacingNpcCarSetting() const {
    return racingNpcCarSetting_.Get(Name());
}

const NpcCarCollideParameter& RacingNpcCarEntity::CollideParameter() const {
    return RacingNpcCarSetting().CollideParameter();
}

float RacingNpcCarEntity::ReachSidePositionMaxDuration() const {
    return RacingNpcCarSetting().SpeedParameter().ReachSidePositionMaxDuration();
}

float RacingNpcCarEntity::SideSpeedStartDecelerateDistance() const {
    return RacingNpcCarSetting().SpeedParameter().SideSpeedStartDecelerateDistance();
}

const CarSteerProperty& RacingNpcCarEntity::SteerProperty() const {
    return RacingNpcCarSetting().SteerProperty();
}

void RacingNpcCarEntity::OnInit(void* userData) {
    CarBaseEntity::OnInit(userData);
    // Read now, so broken content shows up when the car is first made rather than mid-race.
    RacingNpcCarSetting();
}

void RacingNpcCarEntity::OnShow(void* userData) {
    CarBaseEntity::OnShow(userData);
    // Clears as well as stops, children included, so particles still alive from before do not
    // appear when the car is shown. A car without the effect skips this.
    if (collideFx_ != nullptr) {
        collideFx_->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
}

}  // namespace game
