#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/CarControlInput.h"
#include "game/car/CarSteerAngleControl.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/player/PlayerCarCollideBodyRotateHandler.h"
#include "game/car/player/PlayerCarCollideMovementHandler.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/kernel/GameLayer.h"
#include "tests/game/car/player/PlayerCarSpeedFixture.h"

namespace game::testing {

// A kind of other car: its entity and settings types and its layer.
struct Kind {
    const char* name;
    const char* entityType;
    const char* settingField;
    const char* recordType;
    int layer;
};
inline constexpr Kind kTraffic{"traffic", "NpcCarEntity", "npcCarSetting", "NpcCarSetting",
                               GameLayer::NpcCar};
inline constexpr Kind kEnemy{"enemy", "EnemyCarEntity", "enemyCarSetting", "EnemyCarSetting",
                             GameLayer::EnemyCar};
inline constexpr Kind kOpponent{"opponent", "RacingNpcCarEntity", "racingNpcCarSetting",
                                "RacingNpcCarSetting", GameLayer::NpcCar};

// A control input that only holds its target, so a test sees what collisions do to it.
class HeldControlInput : public CarControlInput {};

// The player car of PlayerCarSpeedFixture with collide values of the test's choosing, and
// other cars and obstacles placed around it. The player's body box is 2 wide, 1.4 high and
// 4.2 long, centred 0.7 above the car root.
class PlayerCarCollisionFixture : public PlayerCarSpeedFixture {
protected:
    // The record's defaults spelled out: floor 10, steering frozen 0.2 s, tilt 20 degrees
    // straightening in 0.5 s, half the speed lost and a 7 unit push per collision.
    static constexpr const char* kCollideProperty = R"({
        "afterCollideMinForwardSpeed": 10, "afterCollidePauseInputDuration": 0.2,
        "afterCollideBodyRotateAngle": 20, "collideBodyRotateResetDuration": 0.5,
        "staticObstacleCollideForwardSpeedDecreasePercent": 0.5,
        "staticObstacleCollideSideDeviateDistance": 7})";

    // The player car at the origin holding speed, with a control input aimed at targetX.
    PlayerCarEntity* AddPlayer(float speed = 30.0f, float targetX = 0.0f,
                               const std::string& collideProperty = kCollideProperty) {
        PlayerCarEntity* car =
            AddCar(0.0f, kSpeedProperty, R"(["@Boost/Left", "@Boost/Right"])", collideProperty);
        car->AddComponent(new FixedSpeedUpdater(speed));
        auto* input = new HeldControlInput();
        input->SetControlPositionX(targetX);
        car->AddComponent(input);
        return car;
    }

    // A car of the kind with its body box (2 x 1.4 x 4.2, like the player's) on the kind's
    // layer, at position. link: the box carries CarColliderLink; owner: the link names the car.
    // settingData is the JSON of the car's settings record.
    CarBaseEntity* AddOtherCar(const Kind& kind, const engine::Vector3& position, bool link = true,
                               bool owner = true, const std::string& settingData = "{}",
                               const std::string& extraFields = "") {
        const std::string name = std::string(kind.name) + std::to_string(++otherCars_);
        const std::string setting =
            tree.Write("Setting/CarSettings/" + name + ".asset",
                       std::string(R"({"type": ")") + kind.recordType + R"(", "data": {}})");
        std::string linkComponent;
        if (link) {
            linkComponent = owner ? R"(, {"type": "CarColliderLink", "ownerCar": "@"})"
                                  : R"(, {"type": "CarColliderLink"})";
        }
        const std::string path = tree.Write(
            "Entity/Car/" + name + ".prefab",
            std::string(R"({"name": ")") + name + R"(", "components": [{"type": ")" +
                kind.entityType + R"(", "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                "bodyVolumeCollider": "@Body/Volume", ")" +
                kind.settingField + R"(": ")" + setting + "\"" + extraFields + R"(}],
              "children": [{"name": "Body", "children": [{"name": "Volume", "layer": )" +
                std::to_string(kind.layer) + R"(, "position": [0, 0.7, 0],
                "scale": [2, 1.4, 4.2], "components": [{"type": "BoxCollider"})" +
                linkComponent + "]}]}]}");
        engine::GameObject* root =
            engine::AssetDatabase::Instance().LoadAssetNow<engine::Template>(path)->Instantiate();
        auto* car = root->GetComponent<CarBaseEntity>();
        car->InternalInit(nullptr);
        car->CachedTransform()->SetPosition(position);
        return car;
    }

    // A box on the static obstacle layer: centre and full size.
    static engine::BoxCollider* AddBarrier(const engine::Vector3& center,
                                           const engine::Vector3& size) {
        engine::GameObject* barrier = engine::GameObject::Create("Barrier");
        barrier->SetLayer(GameLayer::StaticRoadObstacle);
        barrier->GetTransform().SetPosition(center);
        auto* box = barrier->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    static CarControlInput* Input(const CarBaseEntity* car) {
        return car->GetComponent<CarControlInput>(CarControlInput::UniqueId());
    }

    // Counts events of one id on an entity's channel.
    void Count(GameEntityLogic* entity, int eventId, EventCounter& counter) {
        entity->SubscribeEntityInnerEvent(eventId, counter.Handler());
    }

private:
    int otherCars_ = 0;
};

}  // namespace game::testing
