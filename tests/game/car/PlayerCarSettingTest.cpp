// The player car's settings record family: PlayerCarSetting with its speed, steering,
// collision and damage records.

#include "game/car/PlayerCarSetting.h"

#include <gtest/gtest.h>

#include "tests/game/car/CarRecordCases.h"

namespace game {
namespace {

using S = PlayerCarSetting;

// Each entry pairs a path into the JSON with the value a new record must hold and the getter that
// reads it back. Entries at even positions are given in the first pass and odd ones in the second:
// normalMaxForwardSpeed at 0 is written while normalForwardAcceleration at 1 must stay at 10, then
// the other way round. A default changed in the record has to be changed here too, and a new field
// is not covered until it has an entry.
TEST(PlayerCarSettingTest, ReadKeepsDefaultsAndTakesGivenFields) {
    // The written values come from the number of entries already in the table: the float at
    // position 1 gets 1000 + 0.25 * 1 = 1000.25. That is far above the defaults listed here, so a
    // given value can't be mistaken for a kept one.
    record_test::FieldCases<S> table;
    // The part before the slash is the key of the nested record. With sixteen speed entries, each
    // pass writes a speedProperty object holding eight of its fields. The Int entry at position 10
    // gets 1000 + 10 = 1010, as quarter steps would not fit an integer.
    table
        .Float("speedProperty/normalMaxForwardSpeed", 10.0f,
               [](const S& s) { return s.SpeedProperty().NormalMaxForwardSpeed(); })
        .Float("speedProperty/normalForwardAcceleration", 10.0f,
               [](const S& s) { return s.SpeedProperty().NormalForwardAcceleration(); })
        .Float("speedProperty/chasePositionMaxForwardSpeed", 20.0f,
               [](const S& s) { return s.SpeedProperty().ChasePositionMaxForwardSpeed(); })
        .Float("speedProperty/chasePositionForwardAcceleration", 20.0f,
               [](const S& s) { return s.SpeedProperty().ChasePositionForwardAcceleration(); })
        .Float("speedProperty/maxBehindChasePositionDistance", 10.0f,
               [](const S& s) { return s.SpeedProperty().MAXBehindChasePositionDistance(); })
        .Float("speedProperty/afterFinishLineStopDuration", 2.0f,
               [](const S& s) { return s.SpeedProperty().AfterFinishLineStopDuration(); })
        .Float(
            "speedProperty/accelerationAreaMaxForwardSpeedIncrease", 10.0f,
            [](const S& s) { return s.SpeedProperty().AccelerationAreaMaxForwardSpeedIncrease(); })
        .Float("speedProperty/accelerationAreaForwardAcceleration", 200.0f,
               [](const S& s) { return s.SpeedProperty().AccelerationAreaForwardAcceleration(); })
        .Float("speedProperty/accelerationAreaEffectDuration", 2.0f,
               [](const S& s) { return s.SpeedProperty().AccelerationAreaEffectDuration(); })
        .Float("speedProperty/accelerationAreaEffectDurationUpLimit", 3.0f,
               [](const S& s) { return s.SpeedProperty().AccelerationAreaEffectDurationUpLimit(); })
        .Int("speedProperty/accelerationMaxDecreaseLevel", 2,
             [](const S& s) { return s.SpeedProperty().AccelerationMaxDecreaseLevel(); })
        .Float(
            "speedProperty/accelerationLevelCompareIncreaseFactor", 0.2f,
            [](const S& s) { return s.SpeedProperty().AccelerationLevelCompareIncreaseFactor(); })
        .Float(
            "speedProperty/accelerationBoostLevelUpIncreaseFactor", 0.2f,
            [](const S& s) { return s.SpeedProperty().AccelerationBoostLevelUpIncreaseFactor(); })
        .Float("speedProperty/sideMoveDistance", 100.0f,
               [](const S& s) { return s.SpeedProperty().SideMoveDistance(); })
        .Float("speedProperty/reachSidePositionMaxDuration", 0.2f,
               [](const S& s) { return s.SpeedProperty().ReachSidePositionMaxDuration(); })
        .Float("speedProperty/sideSpeedStartDecelerateDistance", 5.0f,
               [](const S& s) { return s.SpeedProperty().SideSpeedStartDecelerateDistance(); });
    // Works on the same table, so positions carry on from the sixteen speed entries. Adding or
    // removing an entry shifts the written values and the pass of those after it, which does no
    // harm because each case stores its own expected value.
    record_test::AddSteerPropertyCases(table);
    table
        .Float("collideProperty/afterCollideMinForwardSpeed", 10.0f,
               [](const S& s) { return s.CollideProperty().AfterCollideMinForwardSpeed(); })
        .Float("collideProperty/afterCollidePauseInputDuration", 0.2f,
               [](const S& s) { return s.CollideProperty().AfterCollidePauseInputDuration(); })
        .Float("collideProperty/afterCollideBodyRotateAngle", 20.0f,
               [](const S& s) { return s.CollideProperty().AfterCollideBodyRotateAngle(); })
        .Float("collideProperty/collideBodyRotateResetDuration", 0.5f,
               [](const S& s) { return s.CollideProperty().CollideBodyRotateResetDuration(); })
        .Float("collideProperty/staticObstacleCollideForwardSpeedDecreasePercent", 0.5f,
               [](const S& s) {
                   return s.CollideProperty().StaticObstacleCollideForwardSpeedDecreasePercent();
               })
        .Float("collideProperty/staticObstacleCollideSideDeviateDistance", 7.0f,
               [](const S& s) {
                   return s.CollideProperty().StaticObstacleCollideSideDeviateDistance();
               })
        .Float("collideProperty/collideDisableSpeedUpTime", 0.5f,
               [](const S& s) { return s.CollideProperty().CollideDisableSpeedUpTime(); })
        .Float("damageProperty/healthDecreaseEachCollide", 1.0f,
               [](const S& s) { return s.DamageProperty().HealthDecreaseEachCollide(); })
        .Float("damageProperty/healthDecreaseLevelCompareIncreaseFactor", 0.2f,
               [](const S& s) {
                   return s.DamageProperty().HealthDecreaseLevelCompareIncreaseFactor();
               })
        .Float("damageProperty/healthDecreaseLevelUpIncreaseFactor", 0.5f,
               [](const S& s) { return s.DamageProperty().HealthDecreaseLevelUpIncreaseFactor(); });
    // Has to come last, since it checks just the entries present at this point. The reads are
    // strict, so a misspelt path shows up both as a reported problem and as a field that did not
    // take its value.
    record_test::ExpectReadKeepsDefaultsAndTakesGivenFields(table);
}

}  // namespace
}  // namespace game
