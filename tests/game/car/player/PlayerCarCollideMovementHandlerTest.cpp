/*
 * Runs SpeedAfterCollide, a static function that needs no car, over a table of speeds, loss shares
 * and floors, with negative and NaN values among them.
 */
#include "game/car/player/PlayerCarCollideMovementHandler.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

TEST(PlayerCarCollideMovementHandlerTest, TheSpeedAfterACollisionKeepsToTheFloorWhateverTheAsset) {
    // NaN compares false with every number, so a plain minimum or maximum may let it through
    // depending on the order of its arguments; each input therefore has a NaN row.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float speed;
        // The share of the speed that is lost: 0.5 takes 30 to 15. Below 0 or NaN counts as 0,
        // above 1 as 1.
        float percent;
        float floor;
        float after;
    };
    const Case cases[] = {
        {"halved", 30.0f, 0.5f, 10.0f, 15.0f},
        {"halved onto the floor", 20.0f, 0.5f, 10.0f, 10.0f},
        {"below the floor rises to it", 8.0f, 0.5f, 10.0f, 10.0f},
        {"nothing lost", 30.0f, 0.0f, 10.0f, 30.0f},
        {"a share above one loses all", 30.0f, 1.5f, 10.0f, 10.0f},
        {"a negative share gains nothing", 30.0f, -0.5f, 10.0f, 30.0f},
        {"a negative floor is no floor", 30.0f, 1.0f, -5.0f, 0.0f},
        {"a NaN share loses nothing", 30.0f, nan, 10.0f, 30.0f},
        {"a NaN floor is no floor", 30.0f, 0.5f, nan, 15.0f},
        {"a NaN speed stands on the floor", nan, 0.5f, 10.0f, 10.0f},
        {"a negative speed stands on the floor", -4.0f, 0.5f, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(
            PlayerCarCollideMovementHandler::SpeedAfterCollide(c.speed, c.percent, c.floor),
            c.after);
    }
}

}  // namespace
}  // namespace game
