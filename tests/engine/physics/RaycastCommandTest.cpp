/*
 * Checks that batched raycasts give the same answers as single Physics::Raycast calls, follow the
 * global trigger setting, and are refused as a whole when one entry is bad. Commands and results
 * are parallel arrays owned by the test, with result i belonging to command i. Results of an
 * accepted batch are read only after Complete on the handle from ScheduleBatch.
 */
#include "engine/physics/RaycastCommand.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "tests/engine/math/MathTestHelpers.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine {
namespace {

using testing::VectorsNear;

class RaycastCommandTest : public testing::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Lanes lie at x = -3, 0 and 3, rows at z = 0, 5, 10 and 15, turned by 0 to 60 degrees.
        // Names give lane, then row: Box12 is at (0, 0, 10) on layer 1 + 2 = 3.
        for (int lane = 0; lane < 3; ++lane) {
            for (int row = 0; row < 4; ++row) {
                MakeBox("Box" + std::to_string(lane) + std::to_string(row),
                        {static_cast<float>(lane) * 3.0f - 3.0f, 0, static_cast<float>(row) * 5.0f},
                        {2, 1, 2}, lane + row,
                        Quat::AngleAxis(static_cast<float>(row) * 20.0f, {0, 1, 0}));
            }
        }
        MakeBox("Trigger", {0, 0, -5}, {8, 2, 1}, 5)->SetIsTrigger(true);
    }
};

// A ray fan like the car probes use, from several points: every batched result equals the
// single ray.
TEST_F(RaycastCommandTest, BatchedRaysEqualSingleRays) {
    // The fixed seed repeats the same rays on each run of a build, so a failure can be reproduced.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> coordinate(-6.0f, 18.0f);
    std::vector<RaycastCommand> commands;
    for (int origin = 0; origin < 8; ++origin) {
        const Vector3 from(coordinate(rng) * 0.4f, 0.1f, coordinate(rng));
        for (int i = 0; i < 20; ++i) {
            const Vector3 direction =
                Quat::AngleAxis(18.0f * static_cast<float>(i), {0, 1, 0}) * Vector3(0, 0, 1);
            // 0b1010101 accepts layers 0, 2, 4 and 6, so odd origins skip the odd-layer boxes and
            // the trigger on layer 5.
            const std::uint32_t mask = origin % 2 == 0 ? Physics::kAllLayers : 0b1010101u;
            // The direction has length 2, so the comparison also covers rays that are not
            // normalised.
            commands.push_back(RaycastCommand{from, direction * 2.0f, 6.0f, mask});
        }
    }
    for (const bool triggers : {true, false}) {
        PhysicsWorld::Instance().SetQueriesHitTriggers(triggers);
        std::vector<RaycastHit> results(commands.size());
        JobHandle handle = RaycastCommand::ScheduleBatch(commands, results, 5);
        // Both vectors must stay in place until this returns, as jobs may still be using them.
        handle.Complete();
        int hits = 0;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            SCOPED_TRACE("command " + std::to_string(i));
            RaycastHit single;
            const bool found = Physics::Raycast(commands[i].from, commands[i].direction, single,
                                                commands[i].distance, commands[i].layerMask);
            ASSERT_EQ(results[i].collider, found ? single.collider : nullptr);
            if (found) {
                ++hits;
                // Compared exactly: both paths must do the same arithmetic, and a tolerance would
                // hide a difference.
                EXPECT_EQ(results[i].distance, single.distance);
                EXPECT_TRUE(VectorsNear(results[i].point, single.point, 0.0f));
                EXPECT_TRUE(VectorsNear(results[i].normal, single.normal, 0.0f));
            }
        }
        // Of the 160 rays some must hit and some must miss, or the comparison above would cover
        // only one outcome.
        EXPECT_GT(hits, 20);
        EXPECT_LT(hits, static_cast<int>(commands.size()));
    }
}

TEST_F(RaycastCommandTest, BatchesFollowTheGlobalTriggerSetting) {
    const RaycastCommand command{{0, 0, -10}, {0, 0, 1}, 100.0f, Physics::kAllLayers};
    RaycastHit result;
    PhysicsWorld::Instance().SetQueriesHitTriggers(true);
    // The trigger's near face at z = -5.5 is 4.5 away. With triggers off, the same command goes on
    // to the face at z = -1, 9 away.
    RaycastCommand::ScheduleBatch(std::span(&command, 1), std::span(&result, 1), 1).Complete();
    EXPECT_EQ(NameOf(result.collider), "Trigger");
    PhysicsWorld::Instance().SetQueriesHitTriggers(false);
    RaycastCommand::ScheduleBatch(std::span(&command, 1), std::span(&result, 1), 1).Complete();
    EXPECT_EQ(NameOf(result.collider), "Box10");  // middle lane, first row
}

TEST_F(RaycastCommandTest, BadBatchesAreRefusedBeforeAnyRayIsCast) {
    // This ray would hit the trigger if cast, so a filled result below would show that casting
    // began before the whole batch was checked.
    const RaycastCommand good{{0, 0, -10}, {0, 0, 1}, 100.0f, Physics::kAllLayers};
    RaycastCommand zero = good;
    zero.direction = Vector3(0.0f);
    RaycastCommand many = good;
    many.maxHits = 3;
    RaycastCommand negative = good;
    negative.distance = -1.0f;
    // results is the length of the buffer to pass, not its content. Messages count commands from
    // 0, so command 1 is the second.
    struct Case {
        std::vector<RaycastCommand> commands;
        std::size_t results;
        int perJob;
        const char* message;
    };
    const Case cases[] = {
        {{good, zero},
         2,
         1,
         "RaycastCommand::ScheduleBatch: command 1: direction is zero or not finite"},
        {{good, many},
         2,
         1,
         "RaycastCommand::ScheduleBatch: command 1: maxHits is 3; only the nearest hit (maxHits = "
         "1) is supported"},
        {{negative}, 1, 1, "RaycastCommand::ScheduleBatch: command 0: distance is negative or NaN"},
        {{good, good},
         1,
         1,
         "RaycastCommand::ScheduleBatch: results buffer holds 1 hits for 2 commands"},
        {{good}, 1, 0, "RaycastCommand::ScheduleBatch: minCommandsPerJob is 0, must be at least 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<RaycastHit> results(c.results);
        try {
            RaycastCommand::ScheduleBatch(c.commands, results, c.perJob);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Reached after the exception too, to confirm that the refused batch wrote no hit.
        for (const RaycastHit& result : results) {
            EXPECT_EQ(result.collider, nullptr);
        }
    }
}

}  // namespace
}  // namespace engine
