// The enemy car's settings record family: EnemyCarSetting with its speed, lane choice,
// steering, rammed and crash records.

#include "game/car/enemy/EnemyCarSetting.h"

#include <gtest/gtest.h>

#include "tests/game/car/CarRecordCases.h"

namespace game {
namespace {

using S = EnemyCarSetting;

// Each row ties together a field's path in the settings data, the default expected when the field
// is absent, and the getter that reads it back. The path has two parts, the sub-record and the
// field, so "speedProperty/minForwardSpeed" belongs to the record that SpeedProperty() returns. A
// new field needs its own row here, and changing a default in the record means changing the number
// in its row.
TEST(EnemyCarSettingTest, ReadKeepsDefaultsAndTakesGivenFields) {
    // The table only collects rows; nothing is compared until the call at the end. Several speed
    // rows share the default 50, so the default check alone would not notice one of their getters
    // reading another's field.
    record_test::FieldCases<S> table;
    table
        .Float("speedProperty/startForwardSpeed", 50.0f,
               [](const S& s) { return s.SpeedProperty().StartForwardSpeed(); })
        .Float("speedProperty/startStageMaxAheadDistanceToPlayer", 50.0f,
               [](const S& s) { return s.SpeedProperty().StartStageMaxAheadDistanceToPlayer(); })
        .Float("speedProperty/startSpeedKeepDuration", 1.0f,
               [](const S& s) { return s.SpeedProperty().StartSpeedKeepDuration(); })
        .Float("speedProperty/minForwardSpeed", 40.0f,
               [](const S& s) { return s.SpeedProperty().MINForwardSpeed(); })
        .Float("speedProperty/maxForwardSpeed", 50.0f,
               [](const S& s) { return s.SpeedProperty().MAXForwardSpeed(); })
        .Float(
            "speedProperty/maxForwardSpeedDistanceToPlayerReference", 30.0f,
            [](const S& s) { return s.SpeedProperty().MAXForwardSpeedDistanceToPlayerReference(); })
        .Curve(
            "speedProperty/distanceToForwardSpeedCurve", {0.0f, 0.5f, 1.0f},
            [](const S& s) -> const auto& {
                // The trailing "const auto&" hands out the curve inside the record; with a plain
                // auto return type the lambda would return a copy. The getter itself has to return
                // a reference, because a curve returned by value would die with the lambda and
                // leave the reference dangling.
                return s.SpeedProperty().DistanceToForwardSpeedCurve();
            })
        .Float("speedProperty/toPlayerDistanceStartCatchUp", 0.2f,
               [](const S& s) { return s.SpeedProperty().ToPlayerDistanceStartCatchUp(); })
        .Float("speedProperty/catchUpPlayerForwardSpeed", 50.0f,
               [](const S& s) { return s.SpeedProperty().CatchUpPlayerForwardSpeed(); })
        .Float("speedProperty/catchUpForwardSpeedBackToMinForwardSpeedDuration", 1.0f,
               [](const S& s) {
                   // The path spells "Min" while other getters of this record spell "MIN" and
                   // "MAX". The path string and the getter name are independent, so a rename on
                   // one side does not carry over to the other.
                   return s.SpeedProperty().CatchUpForwardSpeedBackToMinForwardSpeedDuration();
               })
        .Float("speedProperty/reachSidePositionMaxDuration", 0.2f,
               [](const S& s) { return s.SpeedProperty().ReachSidePositionMaxDuration(); })
        .Float("speedProperty/sideSpeedStartDecelerateDistance", 5.0f,
               [](const S& s) { return s.SpeedProperty().SideSpeedStartDecelerateDistance(); })
        .Float("pathFindProperty/switchLaneMinInterval", 1.0f,
               [](const S& s) { return s.PathFindProperty().SwitchLaneMinInterval(); })
        .Float("pathFindProperty/avoidCollideDistance", 5.0f,
               [](const S& s) { return s.PathFindProperty().AvoidCollideDistance(); })
        .Float("pathFindProperty/avoidCollideCarMinDuration", 3.0f,
               [](const S& s) { return s.PathFindProperty().AvoidCollideCarMinDuration(); })
        .Float("pathFindProperty/avoidCollideCarMaxDuration", 8.0f,
               [](const S& s) { return s.PathFindProperty().AvoidCollideCarMaxDuration(); })
        .Float("pathFindProperty/forceChangeLaneMinInterval", 1.0f,
               [](const S& s) { return s.PathFindProperty().ForceChangeLaneMinInterval(); })
        .Float("pathFindProperty/forceChangeLaneMaxInterval", 3.0f,
               [](const S& s) { return s.PathFindProperty().ForceChangeLaneMaxInterval(); })
        .Float("pathFindProperty/laneContentDetectRayLength", 10.0f,
               [](const S& s) { return s.PathFindProperty().LaneContentDetectRayLength(); });
    // The steering rows come from a shared helper that takes the whole table, so the chain of
    // calls is broken off before it and picked up again after it. The helper has to run before the
    // final check, or its rows would not be part of it.
    record_test::AddSteerPropertyCases(table);
    table
        .Float("collideByPlayerProperty/effectDuration", 1.0f,
               [](const S& s) { return s.CollideByPlayerProperty().EffectDuration(); })
        .Float("collideByPlayerProperty/chaseMaxForwardSpeed", 70.0f,
               [](const S& s) { return s.CollideByPlayerProperty().ChaseMaxForwardSpeed(); })
        .Curve(
            "collideByPlayerProperty/chaseForwardSpeedCurve", {1.0f, 0.5f, 0.0f},
            [](const S& s) -> const auto& {
                // This default falls from 1 through 0.5 to 0, the reverse of the rising
                // distanceToForwardSpeedCurve above. The order of the three numbers therefore
                // matters, since swapping the ends would describe the other curve.
                return s.CollideByPlayerProperty().ChaseForwardSpeedCurve();
            })
        .Float("collideByPlayerProperty/maxTurnOverAngle", 30.0f,
               [](const S& s) { return s.CollideByPlayerProperty().MAXTurnOverAngle(); })
        .Curve(
            "collideByPlayerProperty/turnOverAngleCurve", {0.0f, 0.0f, 0.0f},
            [](const S& s) -> const auto& {
                // The one curve here whose default is zero throughout, so its row does not depend
                // on the order of its numbers.
                return s.CollideByPlayerProperty().TurnOverAngleCurve();
            })
        .Float("collideByPlayerProperty/maxSteerAngle", 60.0f,
               [](const S& s) { return s.CollideByPlayerProperty().MAXSteerAngle(); })
        .Float("collideByPlayerProperty/maxSteerAngleCorrespondCollideAngle", 45.0f,
               [](const S& s) {
                   // Shares its default of 45 with maxSideDeviateDistanceCorrespondCollideAngle
                   // further down. With equal defaults, mixing up the two getters would go
                   // unnoticed by the default check.
                   return s.CollideByPlayerProperty().MAXSteerAngleCorrespondCollideAngle();
               })
        .Curve(
            "collideByPlayerProperty/toMaxSteerAngleChangeCurve", {0.0f, 0.5f, 1.0f},
            [](const S& s) -> const auto& {
                // Rises from 0 to 1, while resetToForwardSteerAngleChangeCurve below falls from 1
                // to 0. The two defaults mirror each other, so a swapped pair of getters fails on
                // the defaults already.
                return s.CollideByPlayerProperty().ToMaxSteerAngleChangeCurve();
            })
        .Float(
            "collideByPlayerProperty/toMaxSteerAngleDurationPercent", 0.3f,
            [](const S& s) { return s.CollideByPlayerProperty().ToMaxSteerAngleDurationPercent(); })
        .Curve(
            "collideByPlayerProperty/resetToForwardSteerAngleChangeCurve", {1.0f, 0.5f, 0.0f},
            [](const S& s) -> const auto& {
                return s.CollideByPlayerProperty().ResetToForwardSteerAngleChangeCurve();
            })
        .Float("collideByPlayerProperty/sideDeviateMaxDistance", 10.0f,
               [](const S& s) { return s.CollideByPlayerProperty().SideDeviateMaxDistance(); })
        .Float(
            "collideByPlayerProperty/maxSideDeviateDistanceCorrespondCollideAngle", 45.0f,
            [](const S& s) {
                // The angle is a field of its own, separate from sideDeviateMaxDistance, which
                // defaults to 10; the two rows have to be kept apart although their names are
                // close.
                return s.CollideByPlayerProperty().MAXSideDeviateDistanceCorrespondCollideAngle();
            })
        .Float("crashParameter/forwardSpeed", 50.0f,
               [](const S& s) { return s.CrashParameter().ForwardSpeed(); })
        .Float("crashParameter/decelerateToStopDuration", 0.5f,
               [](const S& s) { return s.CrashParameter().DecelerateToStopDuration(); })
        .Strings("crashParameter/animationStateNames",
                 {"CrashAnimation01", "CrashAnimation02", "CrashAnimation03"},
                 [](const S& s) { return s.CrashParameter().AnimationStateNames(); });
    // Runs the comparison over all rows gathered so far, including those of the steering helper. A
    // row added after this call would never be checked.
    record_test::ExpectReadKeepsDefaultsAndTakesGivenFields(table);
}

}  // namespace
}  // namespace game
