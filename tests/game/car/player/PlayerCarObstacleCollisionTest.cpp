/*
 * Puts the player car against static barriers and boost strips and checks the reactions as a
 * whole: speed loss, sideways push, body turn, collision effect and hit statistics. The fixture's
 * helper adds the detector together with the components that react to it. A test then places its
 * obstacle, runs frames and reads the outcome back from the car's components. A parameterised
 * suite varies only the barrier's position, to pin down which way the push goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/car/CarCollideFxPlayer.h"
#include "game/car/CarStaticObstacleCollideDetector.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/car/player/PlayerCarAccelerationAreaDetector.h"
#include "tests/game/car/player/PlayerCarCollisionFixture.h"

namespace game::testing {
namespace {

class PlayerCarObstacleCollisionTest : public PlayerCarCollisionFixture {
protected:
    // The player with the static obstacle probe, its reactions and the statistics.
    PlayerCarEntity* AddProbingPlayer(float speed = 30.0f) {
        PlayerCarEntity* car = AddPlayer(speed);
        car->AddComponent(new CarSteerAngleControl());
        car->AddComponent(new CarStaticObstacleCollideDetector());
        car->AddComponent(new PlayerCarCollideMovementHandler());
        car->AddComponent(new PlayerCarCollideBodyRotateHandler());
        car->AddComponent(new CarCollideFxPlayer());
        car->AddComponent(new CarPlayerInfoCollector());
        return car;
    }
};

TEST_F(PlayerCarObstacleCollisionTest, ScrapingABarrierCostsSpeedAndCountsEveryFrameOfContact) {
    PlayerCarEntity* car = AddProbingPlayer();
    // A barrier half a unit into the player's right side; nothing moves the car away from it.
    AddBarrier(engine::Vector3(1.5f, 0.7f, 0.0f), engine::Vector3(1.0f, 1.4f, 6.0f));
    // The first contact halves 30 to 15, the second brings it to 10, and further contact takes
    // nothing more off. The later entries therefore check that a long scrape cannot bring the car
    // to a halt.
    const float expected[] = {15.0f, 10.0f, 10.0f, 10.0f, 10.0f};
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        EXPECT_FLOAT_EQ(Updater(car)->RealForwardSpeed(), expected[frame]) << "frame " << frame;
        // The target stays at -7 through all five contacts, so repeated pushes must not add up to
        // -14 and beyond.
        EXPECT_FLOAT_EQ(Input(car)->ControlPositionX(), -7.0f) << "frame " << frame;
    }
    // Five frames of touching one barrier give five hits: the collector counts frames of contact,
    // not separate obstacles.
    EXPECT_EQ(Get<CarPlayerInfoCollector>(car)->HitStaticObstacleCount(), 5);
    EXPECT_TRUE(car->CollideFx()->IsPlaying());
    // The effect belongs at the touched face, not at the barrier's centre: centre 1.5 minus half
    // the width of 1 gives x = 1.
    EXPECT_NEAR(car->CollideFx()->GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Get<PlayerCarCollideBodyRotateHandler>(car)->StartRotateAngle(), 20.0f);
}

struct PushCase {
    const char* name;
    engine::Vector3 center;
    float targetAfter;
};

class PlayerCarObstaclePushTest : public PlayerCarObstacleCollisionTest,
                                  public ::testing::WithParamInterface<PushCase> {};

TEST_P(PlayerCarObstaclePushTest, PushesAwayFromTheSurfaceOrFromTheObstaclesCentre) {
    PlayerCarEntity* car = AddProbingPlayer();
    AddBarrier(GetParam().center, engine::Vector3(1.0f, 1.4f, 1.0f));
    Frame();
    // A missed contact would leave the target unpushed, so the test stops here instead of
    // reporting a wrong direction.
    ASSERT_EQ(Get<CarPlayerInfoCollector>(car)->HitStaticObstacleCount(), 1);
    EXPECT_FLOAT_EQ(Input(car)->ControlPositionX(), GetParam().targetAfter);
}

// A side face pushes along its normal; a front face has no sideways part, so the obstacle's
// centre decides (right of the car or dead ahead: left).
INSTANTIATE_TEST_SUITE_P(
    Contacts, PlayerCarObstaclePushTest,
    ::testing::Values(PushCase{"SideFaceOnTheRight", {1.45f, 0.7f, 0.0f}, -7.0f},
                      PushCase{"SideFaceOnTheLeft", {-1.45f, 0.7f, 0.0f}, 7.0f},
                      PushCase{"FrontFaceRightOfCentre", {0.3f, 0.7f, 1.9f}, -7.0f},
                      PushCase{"FrontFaceDeadAhead", {0.0f, 0.7f, 1.9f}, -7.0f},
                      PushCase{"FrontFaceLeftOfCentre", {-0.3f, 0.7f, 1.9f}, 7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCarObstacleCollisionTest, AStripIsCountedOnceAndAContactFreeDriveCountsNothing) {
    PlayerCarEntity* car = AddProbingPlayer();
    car->AddComponent(new PlayerCarAccelerationAreaDetector());
    AddStrip(-1.0f, 2.0f);
    Frames(5);
    const auto* collector = Get<CarPlayerInfoCollector>(car);
    // Unlike a barrier, which scores once per frame, the strip scores once over all five frames,
    // and it must not leak into the obstacle count or start the collision effect.
    EXPECT_EQ(collector->AccelerateCount(), 1);
    EXPECT_EQ(collector->HitStaticObstacleCount(), 0);
    EXPECT_FALSE(car->CollideFx()->IsPlaying());
}

}  // namespace
}  // namespace game::testing
