/*
 * Holds the enemy's forward speed as a chain of interchangeable stages, each a component that
 * computes the speed every frame. The start stage leads to the normal stage, which alternates with
 * the catch-up stage depending on the lead over the player. The rammed and crash stages are put in
 * from outside and never replace themselves. Since all stages share one id, the old one has to
 * leave before the next is added.
 */
#include "game/car/enemy/EnemyCarForwardSpeedUpdater.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "game/car/CarSpeedProperty.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/PlayerCarSetting.h"

namespace game {

const EnemyCarSpeedProperty& EnemyCarForwardSpeedUpdater::SpeedProperty() const {
    return OwnerEntityType()->EnemyCarSetting().SpeedProperty();
}

PlayerCarEntity* EnemyCarForwardSpeedUpdater::PlayerCar() {
    const LevelCarSystem* cars = LevelCarSystem::Get();
    return cars != nullptr ? cars->PlayerCar() : nullptr;
}

// Positive while the enemy is ahead. Without a player it returns 0, so the stages treat the two
// cars as level.
float EnemyCarForwardSpeedUpdater::LeadOverPlayer() const {
    const PlayerCarEntity* player = PlayerCar();
    if (player == nullptr) {
        return 0.0f;
    }
    return OwnerEntityType()->CachedTransform()->Position().z -
           player->CachedTransform()->Position().z;
}

// The owner is read before RemoveSelf, since this stage is off the car afterwards. Callers must do
// nothing more with their own state once this returns.
void EnemyCarForwardSpeedUpdater::ReplaceWith(EnemyCarForwardSpeedUpdater* next) {
    EnemyCarEntity* car = OwnerEntityType();
    // Out first: the next stage takes the same id.
    RemoveSelf();
    car->AddComponent(next);
}

void EnemyCarStartForwardSpeedUpdater::OnComponentAttach() {
    EnemyCarForwardSpeedUpdater::OnComponentAttach();
    SetCurrentForwardSpeed(SpeedProperty().StartForwardSpeed());
}

// The speed is recomputed every frame, so an enemy that drops back within the limit returns to its
// start speed. The timer runs in either case, and the stage ends after its set duration whatever
// the lead is.
void EnemyCarStartForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                      float realElapseSeconds) {
    const EnemyCarSpeedProperty& speed = SpeedProperty();
    float current = speed.StartForwardSpeed();
    // An enemy already far ahead keeps pace with the player instead of pulling away.
    if (LeadOverPlayer() > speed.StartStageMaxAheadDistanceToPlayer()) {
        if (const PlayerCarEntity* player = PlayerCar()) {
            current = player->PlayerCarSetting().SpeedProperty().NormalMaxForwardSpeed();
        }
    }
    SetCurrentForwardSpeed(current);
    timer_ += elapseSeconds;
    if (timer_ >= speed.StartSpeedKeepDuration()) {
        ReplaceWith(new EnemyCarNormalForwardSpeedUpdater());
    }
}

void EnemyCarNormalForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                       float realElapseSeconds) {
    const EnemyCarSpeedProperty& speed = SpeedProperty();
    const float lead = LeadOverPlayer();
    // Checked before any speed is computed, so the frame of the handover leaves the current speed
    // as it was.
    if (lead <= speed.ToPlayerDistanceStartCatchUp()) {
        ReplaceWith(new EnemyCarCatchUpForwardSpeedUpdater(CurrentForwardSpeed()));
        return;
    }
    const float reference = speed.MAXForwardSpeedDistanceToPlayerReference();
    // A lead of 25 with a reference of 100 gives t = 0.25; if the curve returns 0.25 there, speeds
    // of 10 and 30 blend to 15. Leads beyond the reference count as 1, and a reference of 0 skips
    // the division and also gives 1.
    const float t = reference > 0.0f ? engine::Mathf::Clamp01(lead / reference) : 1.0f;
    SetCurrentForwardSpeed(engine::Mathf::Lerp(speed.MINForwardSpeed(), speed.MAXForwardSpeed(),
                                               speed.DistanceToForwardSpeedCurve().Evaluate(t)));
}

// The surge starts at full speed with a full timer, which the updates then count down.
void EnemyCarCatchUpForwardSpeedUpdater::OnComponentAttach() {
    EnemyCarForwardSpeedUpdater::OnComponentAttach();
    SetCurrentForwardSpeed(SpeedProperty().CatchUpPlayerForwardSpeed());
    boostTimer_ = SpeedProperty().CatchUpForwardSpeedBackToMinForwardSpeedDuration();
}

void EnemyCarCatchUpForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                        float realElapseSeconds) {
    const EnemyCarSpeedProperty& speed = SpeedProperty();
    const float duration = speed.CatchUpForwardSpeedBackToMinForwardSpeedDuration();
    // Behind the player the surge holds at its top: a surge that fell back to the min speed
    // every cycle left a car that had been passed behind a boosted player for good, and the
    // chase could never end.
    boostTimer_ = LeadOverPlayer() < 0.0f ? duration : boostTimer_ - elapseSeconds;
    // The timer counts down, so t rises from 0 to 1: with 3 of 4 seconds left t is 0.25, and
    // speeds of 40 and 20 blend to 35. With a duration of 0 the speed is the minimum at once and
    // the stage ends in the same update.
    const float t = duration > 0.0f ? engine::Mathf::Clamp01(1.0f - boostTimer_ / duration) : 1.0f;
    SetCurrentForwardSpeed(
        engine::Mathf::Lerp(speed.CatchUpPlayerForwardSpeed(), speed.MINForwardSpeed(), t));
    // Reached only after t has come to 1, so the normal stage takes over at the minimum speed
    // without a jump.
    if (boostTimer_ <= 0.0f) {
        ReplaceWith(new EnemyCarNormalForwardSpeedUpdater(CurrentForwardSpeed()));
    }
}

// Both ends of the blend are read once here, and the car jumps to the chase speed before the curve
// takes over.
void EnemyCarBeenCollideForwardSpeedUpdater::OnComponentAttach() {
    EnemyCarForwardSpeedUpdater::OnComponentAttach();
    normalSpeed_ = SpeedProperty().MINForwardSpeed();
    maxSpeed_ =
        OwnerEntityType()->EnemyCarSetting().CollideByPlayerProperty().ChaseMaxForwardSpeed();
    SetCurrentForwardSpeed(maxSpeed_);
}

void EnemyCarBeenCollideForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                            float realElapseSeconds) {
    const EnemyCarCollideByPlayerProperty& ram =
        OwnerEntityType()->EnemyCarSetting().CollideByPlayerProperty();
    timer_ += elapseSeconds;
    const float duration = ram.EffectDuration();
    // With a duration of 2 seconds, 0.5 seconds in gives t = 0.25; a curve value of 0.8 there puts
    // speeds of 10 and 20 at 18. Past the duration t goes on above 1 and the curve decides the
    // value, because this stage waits for others to remove it.
    const float t = duration > 0.0f ? timer_ / duration : 1.0f;
    SetCurrentForwardSpeed(
        engine::Mathf::Lerp(normalSpeed_, maxSpeed_, ram.ChaseForwardSpeedCurve().Evaluate(t)));
}

// The braking rate is fixed once from the speed held at attach, so the slowdown is even: a speed
// of 12 with a duration of 3 loses 4 per second.
void EnemyCarCrashForwardSpeedUpdater::OnComponentAttach() {
    EnemyCarForwardSpeedUpdater::OnComponentAttach();
    const float duration =
        OwnerEntityType()->EnemyCarSetting().CrashParameter().DecelerateToStopDuration();
    // A stop duration of 0 means standing at the first frame that has any time in it.
    decelerateSpeed_ = duration > 0.0f ? CurrentForwardSpeed() / duration : engine::Mathf::Infinity;
}

void EnemyCarCrashForwardSpeedUpdater::OnEntityUpdate(float elapseSeconds,
                                                      float realElapseSeconds) {
    // Kept apart from the product, which would be NaN for an endless rate in a paused frame.
    const float maxDelta = elapseSeconds > 0.0f ? decelerateSpeed_ * elapseSeconds : 0.0f;
    // The step stops at 0 instead of overshooting, so the wreck never rolls backwards: from speed
    // 1 with a step of 2 it lands on 0. An infinite step gets there in one frame.
    SetCurrentForwardSpeed(engine::Mathf::MoveTowards(CurrentForwardSpeed(), 0.0f, maxDelta));
}

}  // namespace game
