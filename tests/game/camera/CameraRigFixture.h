#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/camera/CameraCarSpeedUpUpdater.h"
#include "game/camera/CameraForwardFollow.h"
#include "game/camera/CameraForwardFollowCar.h"
#include "game/camera/CameraForwardFollowChasePoint.h"
#include "game/camera/CameraGameStartedMovementController.h"
#include "game/camera/CameraInRaceCarSpeedUpUpdater.h"
#include "game/camera/CameraLeftRightFollow.h"
#include "game/camera/CameraLeftRightFollowCar.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/NormalCameraBehaviour.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/data/CameraNormalFollowProperty.h"
#include "game/level/GameUtility.h"
#include "game/road/RoadSystem.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {

// A road system whose centre line the test places.
class OffsetRoad : public RoadSystem {
public:
    void SetCenterX(float x) { roadCenterPositionX = x; }
};

// The player car and the level camera, the camera with a lens, a follow record of the test's
// choosing and the car as its target. Frames are 1/64 s, the road 20 wide (half width 10).
class CameraRigFixture : public PlayerCarSpeedFixture {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        PlayerCarSpeedFixture::TearDown();
    }

    // followProperty is the JSON object of the camera's normal-follow record.
    LevelCameraEntity* AddRigCamera(const std::string& followProperty = "{}") {
        tree.Write("Setting/CameraSetting.asset",
                   R"({"type": "CameraSetting", "data": {"normalFollowProperty": )" +
                       followProperty + "}}");
        tree.Write("Entity/Camera/LevelCamera.prefab",
                   R"({"name": "LevelCamera", "position": [0, 10, -10], "rotation": [40, 0, 0],
                       "components": [
                         {"type": "LevelCameraEntity",
                          "cameraSetting": "Assets/Game/Setting/CameraSetting.asset",
                          "camera": "@"},
                         {"type": "Camera", "fieldOfView": 60}]})");
        cameras = SystemBase::New<LevelCameraSystem>();
        RunOrThrow(cameras->LoadAsync());
        LevelCameraEntity* camera = cameras->CurrentCamera();
        if (cars != nullptr) {
            camera->SetTarget(cars->PlayerCar());
        }
        return camera;
    }

    // What the level adds to the camera when the race starts.
    static void AddLevelStartComponents(LevelCameraEntity* camera, bool isChaseLevel) {
        GameUtility::SetCameraLevelStartComponents(camera, isChaseLevel);
    }

    // Starts a boost on the car that lasts the given seconds.
    static void StartBoost(PlayerCarEntity* car, float seconds) {
        auto* boost = new PlayerCarAccelerationEffect();
        boost->SetRemainedSeconds(seconds);
        car->AddComponent(boost);
        ASSERT_TRUE(Boosting(car));
    }

    template <typename T>
    static T* CameraPart(const LevelCameraEntity* camera) {
        return camera->GetComponent<T>(T::UniqueId());
    }
    static CameraForwardFollow* ForwardFollow(const LevelCameraEntity* camera) {
        return CameraPart<CameraForwardFollow>(camera);
    }
    static CameraLeftRightFollow* SidewaysFollow(const LevelCameraEntity* camera) {
        return CameraPart<CameraLeftRightFollow>(camera);
    }
    static CameraCarSpeedUpUpdater* SpeedUp(const LevelCameraEntity* camera) {
        return CameraPart<CameraCarSpeedUpUpdater>(camera);
    }
    static CameraGameStartedMovementController* Composer(const LevelCameraEntity* camera) {
        return CameraPart<CameraGameStartedMovementController>(camera);
    }

    static engine::Vector3 Position(const LevelCameraEntity* camera) {
        return camera->CachedTransform()->Position();
    }
    static float Fov(const LevelCameraEntity* camera) { return camera->Camera()->FieldOfView(); }
    // The camera looks as a pitch about world X followed by a yaw about world up turn it,
    // compared on its forward and up axes.
    static ::testing::AssertionResult RotatedBy(const LevelCameraEntity* camera, float pitch,
                                                float yaw) {
        const engine::Quaternion expected = engine::Quat::AngleAxis(yaw, engine::Vec3::Up()) *
                                            engine::Quat::AngleAxis(pitch, engine::Vec3::Right());
        const engine::Quaternion actual = camera->CachedTransform()->Rotation();
        for (const engine::Vector3& axis : {engine::Vec3::Forward(), engine::Vec3::Up()}) {
            const engine::Vector3 a = actual * axis;
            const engine::Vector3 e = expected * axis;
            if (engine::Vec3::Distance(a, e) > 1e-5f) {
                return ::testing::AssertionFailure()
                       << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") turned to ("
                       << a.x << ", " << a.y << ", " << a.z << "), expected (" << e.x << ", " << e.y
                       << ", " << e.z << ") for pitch " << pitch << ", yaw " << yaw;
            }
        }
        return ::testing::AssertionSuccess();
    }
    static void SetCarPosition(PlayerCarEntity* car, const engine::Vector3& position) {
        car->CachedTransform()->SetPosition(position);
    }
};

}  // namespace game::testing
