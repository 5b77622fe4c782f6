// The level camera's settings record family: CameraSetting with its follow record.

#include "game/data/CameraSetting.h"

#include <gtest/gtest.h>

#include "tests/game/car/RecordCaseSupport.h"

namespace game {
namespace {

using S = CameraSetting;

// Lists the follow fields row by row: the slash path of the field in the stored record, its
// default, and a getter that reads it back. Every path starts with normalFollowProperty/ and every
// getter goes through NormalFollowProperty(), so the rows exercise the nested record. A new follow
// field needs its own row here, or this test says nothing about it.
TEST(CameraSettingTest, ReadKeepsDefaultsAndTakesGivenFields) {
    // The path and the accessor in a row are separate spellings. The path is text that has to
    // match the stored key letter for letter, as in speedUpRotateMaxAngel, while the accessor is
    // checked by the compiler, as in MAXDistanceToRoadCenter() beside maxDistanceToRoadCenter.
    // Tidying a path therefore changes which key is looked up, and the compiler will not notice.
    record_test::FieldCases<S> table;
    // The rows are chained calls on the table, so a new one has to go before the semicolon that
    // ends the statement. The curve getter spells out const auto& as its return type, because a
    // lambda without it would deduce a plain value and copy the curve out of the record.
    table
        .Float("normalFollowProperty/followOffsetZ", -10.0f,
               [](const S& s) { return s.NormalFollowProperty().FollowOffsetZ(); })
        .Float("normalFollowProperty/followOffsetY", 10.0f,
               [](const S& s) { return s.NormalFollowProperty().FollowOffsetY(); })
        .Float("normalFollowProperty/lookAtAngle", 40.0f,
               [](const S& s) { return s.NormalFollowProperty().LookAtAngle(); })
        .Float("normalFollowProperty/cameraFov", 75.0f,
               [](const S& s) { return s.NormalFollowProperty().CameraFov(); })
        .Float("normalFollowProperty/offsetXSpeed", 0.5f,
               [](const S& s) { return s.NormalFollowProperty().OffsetXSpeed(); })
        .Float("normalFollowProperty/maxDistanceToRoadCenter", 10.0f,
               [](const S& s) { return s.NormalFollowProperty().MAXDistanceToRoadCenter(); })
        .Curve(
            "normalFollowProperty/xOffsetCurve", {0.0f, 0.5f, 1.0f},
            [](const S& s) -> const auto& { return s.NormalFollowProperty().XOffsetCurve(); })
        .Float("normalFollowProperty/maxAngleYToRoadCenter", 10.0f,
               [](const S& s) { return s.NormalFollowProperty().MaxAngleYToRoadCenter(); })
        .Float("normalFollowProperty/speedUpCarMaxDistanceFromCurrentPosition", 4.0f,
               [](const S& s) {
                   return s.NormalFollowProperty().SpeedUpCarMaxDistanceFromCurrentPosition();
               })
        .Float("normalFollowProperty/speedUpChangeDelayTime", 0.2f,
               [](const S& s) { return s.NormalFollowProperty().SpeedUpChangeDelayTime(); })
        .Float("normalFollowProperty/inRaceSpeedUpChangeSpeed", 2.0f,
               [](const S& s) { return s.NormalFollowProperty().InRaceSpeedUpChangeSpeed(); })
        .Float(
            "normalFollowProperty/afterFinishLineSpeedUpChangeSpeed", 1.0f,
            [](const S& s) { return s.NormalFollowProperty().AfterFinishLineSpeedUpChangeSpeed(); })
        .Float("normalFollowProperty/speedUpMaxZOffset", 3.0f,
               [](const S& s) { return s.NormalFollowProperty().SpeedUpMaxZOffset(); })
        .Float("normalFollowProperty/speedUpRotateMaxAngel", 10.0f,
               [](const S& s) { return s.NormalFollowProperty().SpeedUpRotateMaxAngel(); })
        .Float("normalFollowProperty/speedUpMaxYOffset", 10.0f,
               [](const S& s) { return s.NormalFollowProperty().SpeedUpMaxYOffset(); })
        .Float("normalFollowProperty/chaseBestPositionAcceleration", 2.0f,
               [](const S& s) { return s.NormalFollowProperty().ChaseBestPositionAcceleration(); })
        .Float("normalFollowProperty/chaseBestPositionMaxSpeedIncrement", 2.0f,
               [](const S& s) {
                   return s.NormalFollowProperty().ChaseBestPositionMaxSpeedIncrement();
               })
        .Float("normalFollowProperty/enemyCarCrashedOffsetY", 4.0f,
               [](const S& s) { return s.NormalFollowProperty().EnemyCarCrashedOffsetY(); })
        .Float("normalFollowProperty/enemyCarCrashedOffsetFov", 4.0f,
               [](const S& s) { return s.NormalFollowProperty().EnemyCarCrashedOffsetFov(); })
        .Float("normalFollowProperty/enemyCarCrashedOffsetTimeScale", 0.6f,
               [](const S& s) { return s.NormalFollowProperty().EnemyCarCrashedOffsetTimeScale(); })
        .Float("normalFollowProperty/enemyCarCrashedDownTime", 0.5f,
               [](const S& s) { return s.NormalFollowProperty().EnemyCarCrashedDownTime(); })
        .Float("normalFollowProperty/enemyCarCrashedDownDuration", 0.9f,
               [](const S& s) { return s.NormalFollowProperty().EnemyCarCrashedDownDuration(); })
        .Float("normalFollowProperty/enemyCarCrashedUpTime", 0.5f,
               [](const S& s) { return s.NormalFollowProperty().EnemyCarCrashedUpTime(); })
        .Float("normalFollowProperty/enemyCarCrashedBackSpeed", 1.0f,
               [](const S& s) { return s.NormalFollowProperty().EnemyCarCrashedBackSpeed(); })
        .Float("normalFollowProperty/enemyCarCrashedFollowEnemyDistance", 1.0f,
               [](const S& s) {
                   return s.NormalFollowProperty().EnemyCarCrashedFollowEnemyDistance();
               })
        .Float("normalFollowProperty/enemyCarCrashedFollowEnemyDistanceSpeed", 1.0f,
               [](const S& s) {
                   return s.NormalFollowProperty().EnemyCarCrashedFollowEnemyDistanceSpeed();
               });
    // The rows above are gathered first and handed over in one call, so the defaults and the given
    // values are judged for the table as a whole. A getter wired to the wrong field is caught best
    // where the neighbouring defaults differ, as with 10 for followOffsetY and 40 for lookAtAngle.
    record_test::ExpectReadKeepsDefaultsAndTakesGivenFields(table);
}

}  // namespace
}  // namespace game
