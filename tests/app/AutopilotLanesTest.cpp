/*
 * Feeds ChooseLane a table of lane layouts and compares the lane index it returns.
 */
#include "app/AutopilotLanes.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

constexpr float kNone = LaneView::kNothing;

TEST(AutopilotLanesTest, ChoosesTheLaneACarefulPlayerWould) {
    struct Case {
        const char* name;
        std::vector<LaneView> lanes;
        int current;
        int chosen;
    };
    // Going by the row names, the values in a lane are obstacle, boost and enemy distance, in that
    // order; kNone skips a leading one. In the second row lanes 1 and 3 are equally near and free,
    // and the lower index is expected. With three lanes, 7 clamps to 2; with none, the index comes
    // back unchanged.
    const std::vector<Case> cases = {
        {"all clear: stay", {{}, {}, {}, {}, {}}, 2, 2},
        {"blocked ahead: nearest free lane", {{kNone}, {kNone}, {20.0f}, {kNone}, {kNone}}, 2, 1},
        {"boost strip two lanes over", {{}, {}, {}, {}, {kNone, 40.0f}}, 2, 4},
        {"boost behind an obstacle is no reason", {{}, {}, {}, {}, {30.0f, 50.0f}}, 2, 2},
        {"enemy to ram", {{kNone, kNone, 60.0f}, {}, {}, {}, {}}, 2, 0},
        {"small gain is not worth a change", {{}, {}, {115.0f}, {}, {}}, 2, 2},
        {"cannot cut through a lane blocked right ahead",
         {{kNone, 30.0f}, {8.0f}, {50.0f}, {60.0f}, {70.0f}},
         2,
         4},
        {"current lane out of range is clamped", {{}, {}, {}}, 7, 2},
        {"no lanes", {}, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutopilotLanes::ChooseLane(c.lanes, c.current), c.chosen) << c.name;
    }
}

}  // namespace
}  // namespace app
