/*
 * Feeds the shared car code from one settings record: the collide, side movement and steering
 * getters all go through NpcCarSetting(), so a record that cannot be read throws from whichever is
 * called first. Warming and init call it just for that read and ignore the result.
 */
#include "game/car/traffic/NpcCarEntity.h"

#include "engine/animation/Animator.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"

namespace game {

void NpcCarEntity::OnWarm() {
    NpcCarSetting();
}

const game::NpcCarSetting& NpcCarEntity::NpcCarSetting() const {
    return npcCarSetting_.Get(Name());
}

const NpcCarCollideParameter& NpcCarEntity::CollideParameter() const {
    return NpcCarSetting().CollideParameter();
}

float NpcCarEntity::ReachSidePositionMaxDuration() const {
    return NpcCarSetting().SpeedProperty().ReachSidePositionMaxDuration();
}

float NpcCarEntity::SideSpeedStartDecelerateDistance() const {
    return NpcCarSetting().SpeedProperty().SideSpeedStartDecelerateDistance();
}

const CarSteerProperty& NpcCarEntity::SteerProperty() const {
    return NpcCarSetting().SteerProperty();
}

void NpcCarEntity::OnInit(void* userData) {
    CarBaseEntity::OnInit(userData);
    // Read now, so broken content shows up when the car is first made rather than mid-race.
    NpcCarSetting();
}

// Only the rotation is straightened here. The body's local position is put back by
// NpcCarCrashByEnemyCar when it detaches.
void NpcCarEntity::OnShow(void* userData) {
    CarBaseEntity::OnShow(userData);
    if (animator_ != nullptr) {
        animator_->SetEnabled(false);
    }
    if (engine::Transform* body = BodyRoot()) {
        body->SetLocalRotation(engine::Quat::Identity());
    }
}

}  // namespace game
