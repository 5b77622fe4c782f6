/*
 * Appends rows for two nested records to a caller's table, so settings of several car kinds can
 * share them. Each row joins a slash-separated path, its number or three curve numbers, and a
 * getter that reaches the same field through the setting's accessor. Both functions take and
 * return the table by reference, so a caller can go on chaining its own rows.
 */
#pragma once

#include "tests/game/car/RecordCaseSupport.h"

namespace game::record_test {

// The steering record every car kind's setting embeds under "steerProperty".
template <typename S>
FieldCases<S>& AddSteerPropertyCases(FieldCases<S>& table) {
    // S needs a SteerProperty() accessor; a setting type without one fails to compile once this
    // template is used with it.
    return table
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
                // The trailing const auto& matters: without it the lambda would return the curve
                // by value, as a copy.
                return s.SteerProperty().SteerAngleChangeSpeedCurve();
            });
}

// The push record that traffic and racing opponents share under "collideParameter".
template <typename S>
FieldCases<S>& AddNpcCollideParameterCases(FieldCases<S>& table) {
    // Paths are plain text, so a misspelt one still compiles, while a renamed getter breaks the
    // build. Change both together.
    return table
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
                // This row and collideAngleChangeCurve hold the same three zeros and their getters
                // differ by one word, so keep each path with its own getter.
                return s.CollideParameter().CollideSteerAngleChangeCurve();
            });
}

}  // namespace game::record_test
