// The racing opponent's settings record family: RacingNpcCarSetting with its speed, lane
// choice, steering and push records.

#include "game/car/racing/RacingNpcCarSetting.h"

#include <gtest/gtest.h>

#include "tests/game/car/CarRecordCases.h"

namespace game {
namespace {

using S = RacingNpcCarSetting;

// Covers the whole settings record with one table. A row gives a field's path, with a slash
// between a nested record and its field, then the default expected when the data lacks it and the
// getter that reads it back. A new field needs its own row here, or its default and its reading go
// unchecked.
TEST(RacingNpcCarSettingTest, ReadKeepsDefaultsAndTakesGivenFields) {
    record_test::FieldCases<S> table;
    // These defaults carry weight elsewhere: a car built from empty settings draws its weaves
    // between the 2 and 5 seconds listed below.
    table
        .Float("speedParameter/startLeadingForwardSpeed", 50.0f,
               [](const S& s) { return s.SpeedParameter().StartLeadingForwardSpeed(); })
        .Float("speedParameter/startKeepLeadingDuration", 5.0f,
               [](const S& s) { return s.SpeedParameter().StartKeepLeadingDuration(); })
        .Float("speedParameter/normalForwardSpeed", 50.0f,
               [](const S& s) { return s.SpeedParameter().NormalForwardSpeed(); })
        .Float("speedParameter/forwardAccelerateSpeed", 50.0f,
               [](const S& s) { return s.SpeedParameter().ForwardAccelerateSpeed(); })
        .Float("speedParameter/forwardDecelerationWhenPlayerReachFinishLine", 50.0f,
               [](const S& s) {
                   return s.SpeedParameter().ForwardDecelerationWhenPlayerReachFinishLine();
               })
        .Float("speedParameter/reachSidePositionMaxDuration", 0.2f,
               [](const S& s) { return s.SpeedParameter().ReachSidePositionMaxDuration(); })
        .Float("speedParameter/sideSpeedStartDecelerateDistance", 5.0f,
               [](const S& s) { return s.SpeedParameter().SideSpeedStartDecelerateDistance(); })
        .Float("pathFindParameter/raycastLength", 100.0f,
               [](const S& s) { return s.PathFindParameter().RaycastLength(); })
        .Float("pathFindParameter/startAvoidCollideDistance", 30.0f,
               [](const S& s) { return s.PathFindParameter().StartAvoidCollideDistance(); })
        .Float("pathFindParameter/minSwitchLaneInterval", 2.0f,
               [](const S& s) { return s.PathFindParameter().MINSwitchLaneInterval(); })
        .Float("pathFindParameter/maxSwitchLaneInterval", 5.0f,
               [](const S& s) { return s.PathFindParameter().MAXSwitchLaneInterval(); });
    // The steering and push records get their rows from helpers, which add to this same table and
    // so must run before the check at the end.
    record_test::AddSteerPropertyCases(table);
    record_test::AddNpcCollideParameterCases(table);
    table
        .Float("collideStopControlDuration", 1.0f,
               [](const S& s) { return s.CollideStopControlDuration(); })
        .Float("collideForwardSpeedDecreasePercent", 0.5f,
               [](const S& s) { return s.CollideForwardSpeedDecreasePercent(); });
    // Nothing added to the table after this call would be tested.
    record_test::ExpectReadKeepsDefaultsAndTakesGivenFields(table);
}

}  // namespace
}  // namespace game
