#include "game/camera/CameraForwardFollowCar.h"

#include <gtest/gtest.h>

#include "game/camera/CameraForwardFollowChasePoint.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/entity/EntityUtility.h"
#include "game/events/PlayerCarStartBoostEvents.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {
namespace {

using CameraForwardFollowCarTest = CameraRigFixture;

TEST_F(CameraForwardFollowCarTest, KeepsItsOffsetFromTheCarOnlyWhileTheCarDrivesForward) {
    PlayerCarEntity* car = AddCar(20.0f);
    LevelCameraEntity* camera = AddRigCamera();
    car->AddComponent(new FixedSpeedUpdater(8.0f));
    car->AddComponent(new PlayerCarForwardMovement());
    auto* follow = new CameraForwardFollowCar();
    follow->SetInitOffsetZ(-7.5f);
    camera->AddComponent(follow);

    for (int frame = 1; frame <= 5; ++frame) {
        Frame();
        EXPECT_FLOAT_EQ(Z(car), 20.0f + 8.0f * kFrame * frame);
        EXPECT_FLOAT_EQ(follow->CameraPositionZ(), Z(car) - 7.5f) << "frame " << frame;
    }

    const float held = follow->CameraPositionZ();
    car->RemoveComponent(PlayerCarForwardMovement::UniqueId());
    SetCarPosition(car, engine::Vector3(0.0f, 0.0f, 90.0f));
    Frames(3);
    EXPECT_FLOAT_EQ(follow->CameraPositionZ(), held);
}

TEST_F(CameraForwardFollowCarTest, EveryForwardFollowIsFoundUnderTheSharedId) {
    AddCar();
    LevelCameraEntity* camera = AddRigCamera();
    auto* carFollow = new CameraForwardFollowCar();
    camera->AddComponent(carFollow);
    EXPECT_EQ(carFollow->ID(), CameraForwardFollow::UniqueId());
    EXPECT_EQ(ForwardFollow(camera), carFollow);
    // A second one is refused: the camera holds one forward follow at a time.
    EXPECT_THROW(camera->AddComponent(new CameraForwardFollowCar()), std::invalid_argument);
    EXPECT_EQ(ForwardFollow(camera), carFollow);
}

TEST_F(CameraForwardFollowCarTest, TheEndOfTheCarsStartRampHandsOverToTheChasePoint) {
    PlayerCarEntity* car = AddCar(20.0f);
    LevelCameraEntity* camera = AddRigCamera();
    auto* follow = new CameraForwardFollowCar();
    camera->AddComponent(follow);
    const int id = OnPlayerCarStartBoostEndInnerEventArgs::UniqueId();
    EXPECT_EQ(car->InnerEventHandlerCount(id), 1);

    car->AddComponent(new PlayerCarChasePositionEvaluate());
    car->FireComponentInnerEvent(car, OnPlayerCarStartBoostEndInnerEventArgs::Create());
    EXPECT_NE(dynamic_cast<CameraForwardFollowChasePoint*>(ForwardFollow(camera)), nullptr);
    // The replaced follow stopped listening: a second end (there is none in a race) would
    // find nobody.
    EXPECT_EQ(car->InnerEventHandlerCount(id), 0);
    Frames(2);
}

TEST_F(CameraForwardFollowCarTest, ACarHiddenBeforeTheCameraIsLeftWithoutTheListener) {
    PlayerCarEntity* car = AddCar();
    LevelCameraEntity* camera = AddRigCamera();
    camera->AddComponent(new CameraForwardFollowCar());
    const int id = OnPlayerCarStartBoostEndInnerEventArgs::UniqueId();
    ASSERT_EQ(car->InnerEventHandlerCount(id), 1);

    // The level unload hides the car first; the pooled car keeps its channel's handlers, so
    // the camera's follow takes its own away when it goes, and the next level's car starts
    // without a stale listener.
    EntityUtility::HideEntity(car);
    EXPECT_NO_THROW(camera->RemoveComponent(CameraForwardFollow::UniqueId()));
    EXPECT_EQ(car->InnerEventHandlerCount(id), 0);
    Frames(2);
}

}  // namespace
}  // namespace game::testing
