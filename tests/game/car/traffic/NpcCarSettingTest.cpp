// The traffic car's settings record family: NpcCarSetting with its speed, steering and push
// records.

#include "game/car/traffic/NpcCarSetting.h"

#include <gtest/gtest.h>

#include "tests/game/car/CarRecordCases.h"

namespace game {
namespace {

using S = NpcCarSetting;

// Each row ties a path in the record's JSON to an expected value and the getter that reads it
// back; a slash steps into a nested record, as in speedProperty/reachSidePositionMaxDuration.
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
               [](const S& s) { return s.SpeedProperty().SideSpeedStartDecelerateDistance(); });
    // The steering and push rows come from shared helpers, which add to this same table.
    record_test::AddSteerPropertyCases(table);
    record_test::AddNpcCollideParameterCases(table);
    table.Strings("crashAnimationStateNames", {"Crash01"},
                  [](const S& s) { return s.CrashAnimationStateNames(); });
    // The finished table is checked here, so a row for a new field has to be added above this
    // call.
    record_test::ExpectReadKeepsDefaultsAndTakesGivenFields(table);
}

}  // namespace
}  // namespace game
