#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/event/EventComponent.h"
#include "game/camera/CameraEnemyCarCrashedUpdater.h"
#include "game/camera/CameraForwardFollowEnemyCar.h"
#include "game/camera/CameraLeftRightFollowEnemyCar.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/events/OnEnemyCarCrashedEventArgs.h"
#include "game/kernel/Framework.h"
#include "tests/game/camera/CameraRigFixture.h"

namespace game::testing {

// The camera rig with enemy cars to crash: each a bare enemy car shown through the entity
// system, so it is in the level the way the road content puts it there.
class CameraCrashFixture : public CameraRigFixture {
protected:
    // An enemy car at position, from a template of its own named EnemyCar1, EnemyCar2, ...
    // Showing it runs a few frames of 1/60 s, so tests add their cars before they start
    // counting time.
    EnemyCarEntity* AddEnemyCar(const engine::Vector3& position) {
        const std::string name = "EnemyCar" + std::to_string(++enemyCars_);
        const std::string setting = tree.Write("Setting/CarSettings/" + name + ".asset",
                                               R"({"type": "EnemyCarSetting", "data": {}})");
        tree.Write("Entity/Car/" + name + ".prefab",
                   R"({"name": ")" + name + R"(", "components": [{"type": "EnemyCarEntity",
                       "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                       "bodyVolumeCollider": "@Body/Volume", "enemyCarSetting": ")" +
                       setting + R"("}],
                       "children": [{"name": "Body", "children": [{"name": "Volume",
                       "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                       "components": [{"type": "BoxCollider"}]}]}]})");
        return ShowEnemyCar(name, position);
    }

    // Shows the enemy car template of that name again, at position.
    EnemyCarEntity* ShowEnemyCar(const std::string& name, const engine::Vector3& position) {
        auto outcome = Run(EntityUtility::ShowEntityAsync<EnemyCarEntity>(
                               "Car/" + name, EntityGroupName::Car, nullptr),
                           200);
        EXPECT_TRUE(outcome->done && outcome->value && *outcome->value != nullptr) << name;
        EnemyCarEntity* car = outcome->value ? *outcome->value : nullptr;
        if (car != nullptr) {
            car->CachedTransform()->SetPosition(position);
        }
        return car;
    }

    // What the chase level fires for a crash; the hub delivers it in the next frame's update.
    void FireCrash(EnemyCarEntity* car, bool isLastEnemyCar = false) {
        Framework::EventComponent()->Fire(
            this, OnEnemyCarCrashedDetailEventArgs::Create(car, isLastEnemyCar));
    }

    static CameraEnemyCarCrashedUpdater* Crash(const LevelCameraEntity* camera) {
        return CameraPart<CameraEnemyCarCrashedUpdater>(camera);
    }
    // The car the camera's forward follow looks at; null when it follows something else.
    static EnemyCarEntity* ForwardFollowedEnemy(const LevelCameraEntity* camera) {
        auto* follow = dynamic_cast<CameraForwardFollowEnemyCar*>(ForwardFollow(camera));
        return follow != nullptr ? follow->EnemyCar() : nullptr;
    }
    static EnemyCarEntity* SidewaysFollowedEnemy(const LevelCameraEntity* camera) {
        auto* follow = dynamic_cast<CameraLeftRightFollowEnemyCar*>(SidewaysFollow(camera));
        return follow != nullptr ? follow->EnemyCar() : nullptr;
    }
    // The camera is back on the player: chase point ahead, car sideways.
    static bool FollowsThePlayer(const LevelCameraEntity* camera) {
        return dynamic_cast<CameraForwardFollowChasePoint*>(ForwardFollow(camera)) != nullptr &&
               dynamic_cast<CameraLeftRightFollowCar*>(SidewaysFollow(camera)) != nullptr;
    }

public:
    // Frames of kFrame real seconds a period of that many real seconds takes to run out.
    static int FramesFor(float seconds) {
        int frames = 0;
        while (static_cast<float>(frames) * kFrame < seconds) {
            ++frames;
        }
        return frames;
    }

private:
    int enemyCars_ = 0;
};

}  // namespace game::testing
