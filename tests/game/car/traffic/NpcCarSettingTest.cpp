// The traffic car's settings record family: NpcCarSetting with its speed, steering and push
// records.

#include "game/car/traffic/NpcCarSetting.h"

#include <gtest/gtest.h>

#include "tests/game/car/RecordCaseSupport.h"

namespace game {
namespace {

using S = NpcCarSetting;

TEST(NpcCarSettingTest, ReadKeepsDefaultsAndTakesGivenFields) {
    record_test::FieldCases<S> table;
    table
        .Float("distanceToPlayerToStartMove", 30.0f,
               [](const S& s) { return s.DistanceToPlayerToStartMove(); })
        .Float("keepDistanceToFrontCar", 2.0f,
               [](const S& s) { return s.KeepDistanceToFrontCar(); })
        .Float("speedProperty/reachSidePositionMaxDuration", 0.2f,
               [](const S& s) { return s.SpeedProperty().ReachSidePositionMaxDuration(); })
        .Float("speedProperty/sideSpeedStartDecelerateDistance", 5.0f,
               [](const S& s) { return s.SpeedProperty().SideSpeedStartDecelerateDistance(); })
        .Float("steerProperty/maxSteerAngle", 45.0f,
               [](const S& s) { return s.SteerProperty().MAXSteerAngle(); })
        .Float("steerProperty/maxSteerAngleCorrespondSideSpeed", 20.0f,
               [](const S& s) { return s.SteerProperty().MAXSteerAngleCorrespondSideSpeed(); })
        .Float("steerProperty/minSteerAngleChangeSpeed", 90.0f,
               [](const S& s) { return s.SteerProperty().MINSteerAngleChangeSpeed(); })
        .Float("steerProperty/maxSteerAngleChangeSpeed", 90.0f,
               [](const S& s) { return s.SteerProperty().MAXSteerAngleChangeSpeed(); })
        .Curve(
            "steerProperty/steerAngleChangeSpeedCurve", {0.0f, 0.5f, 1.0f},
            [](const S& s) -> const auto& {
                return s.SteerProperty().SteerAngleChangeSpeedCurve();
            })
        .Float("collideParameter/minCollideInterval", 1.0f,
               [](const S& s) { return s.CollideParameter().MINCollideInterval(); })
        .Float("collideParameter/sideDeviateDistance", 2.0f,
               [](const S& s) { return s.CollideParameter().SideDeviateDistance(); })
        .Float("collideParameter/rotateChangeDuration", 2.0f,
               [](const S& s) { return s.CollideParameter().RotateChangeDuration(); })
        .Float("collideParameter/maxCollideRotateAngle", 30.0f,
               [](const S& s) { return s.CollideParameter().MAXCollideRotateAngle(); })
        .Curve(
            "collideParameter/collideAngleChangeCurve", {0.0f, 0.0f, 0.0f},
            [](const S& s) -> const auto& {
                return s.CollideParameter().CollideAngleChangeCurve();
            })
        .Float("collideParameter/collideMaxSteerAngle", 45.0f,
               [](const S& s) { return s.CollideParameter().CollideMaxSteerAngle(); })
        .Float(
            "collideParameter/maxSteerAngleCorrespondCollideAngle", 45.0f,
            [](const S& s) { return s.CollideParameter().MAXSteerAngleCorrespondCollideAngle(); })
        .Curve(
            "collideParameter/collideSteerAngleChangeCurve", {0.0f, 0.0f, 0.0f},
            [](const S& s) -> const auto& {
                return s.CollideParameter().CollideSteerAngleChangeCurve();
            })
        .Strings("crashAnimationStateNames", {"Crash01"},
                 [](const S& s) { return s.CrashAnimationStateNames(); });
    record_test::ExpectReadKeepsDefaultsAndTakesGivenFields(table);
}

}  // namespace
}  // namespace game
