/*
 * Builds a level camera from a JSON template whose setting lives in a separate asset, and checks
 * where its values come from. The template supplies the setting record and the lens camera, found
 * by path, while the followed car stays unset until SetTarget is called from code. The car is
 * built the same way, with a setting asset of its own.
 */
#include "game/camera/LevelCameraEntity.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/car/PlayerCarEntity.h"
#include "tests/game/car/CarTestSupport.h"

namespace game::car_test {
namespace {

using LevelCameraEntityTest = CarContentTest;

TEST_F(LevelCameraEntityTest, TheTemplateSetsCameraAndSettingAndTheLevelSetsTheTarget) {
    const std::string setting = WriteSetting("Camera", "CameraSetting",
                                             R"({"normalFollowProperty": {"followOffsetZ": -12}})");
    auto* camera = MakeEntity<LevelCameraEntity>(
        "Camera", R"({"name": "LevelCamera", "components": [{"type": "LevelCameraEntity",
            "cameraSetting": ")" +
                      setting + R"(", "camera": "@Lens"}],
            "children": [{"name": "Lens", "components": [{"type": "TestCamera"}]}]})");
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->CameraSetting().NormalFollowProperty().FollowOffsetZ(), -12.0f);
    // The asset gives just the Z offset, so Y comes back as the record's default of 10 rather than
    // 0.
    EXPECT_FLOAT_EQ(camera->CameraSetting().NormalFollowProperty().FollowOffsetY(), 10.0f);
    EXPECT_EQ(camera->Camera(),
              camera->GetTransform().Find("Lens")->GetGameObject().GetComponent<engine::Camera>());

    EXPECT_EQ(camera->TargetPlayerCar(), nullptr);
    EXPECT_EQ(camera->Target(), nullptr);
    const std::string carSetting = WriteSetting("Player", "PlayerCarSetting");
    auto* car = MakeEntity<PlayerCarEntity>(
        "Player", R"({"name": "Player", "components": [{"type": "PlayerCarEntity",
                      "playerCarSetting": ")" +
                      carSetting + "\"}]}");
    ASSERT_NE(car, nullptr);
    camera->SetTarget(car);
    EXPECT_EQ(camera->TargetPlayerCar(), car);
    EXPECT_EQ(camera->Target(), &car->GetTransform());
    // Null is a valid argument and drops the target again.
    camera->SetTarget(nullptr);
    EXPECT_EQ(camera->Target(), nullptr);
}

}  // namespace
}  // namespace game::car_test
