#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/kernel/GameLayer.h"
#include "game/road/RoadEntity.h"
#include "game/road/RoadSystem.h"
#include "tests/game/car/CarProbeFixture.h"
#include "tests/game/car/player/PlayerCarCollisionFixture.h"

namespace game::testing {

// The player car of PlayerCarCollisionFixture standing at the origin, and traffic cars placed
// around it, shown through the entity system so the entity manager updates them each frame of
// 1/64 s. A traffic car's body box is 2 wide, 1.4 high and 4.2 long, standing on the road at the
// car root, on the traffic layer with its CarColliderLink.
class TrafficCarFixture : public PlayerCarCollisionFixture {
protected:
    // A traffic car at position cruising at forwardSpeed; settingData is the JSON of its
    // NpcCarSetting. Showing it runs a few frames of 1/60 s, so tests add their cars before they
    // start counting time.
    NpcCarEntity* AddTraffic(const engine::Vector3& position, float forwardSpeed = 10.0f,
                             const std::string& settingData = "{}") {
        const std::string name = "Traffic" + std::to_string(++traffic_);
        const std::string setting =
            tree.Write("Setting/CarSettings/" + name + ".asset",
                       R"({"type": "NpcCarSetting", "data": )" + settingData + "}");
        tree.Write("Entity/Car/" + name + ".prefab",
                   R"({"name": ")" + name + R"(", "components": [{"type": "NpcCarEntity",
                       "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                       "bodyVolumeCollider": "@Body/Volume", "npcCarSetting": ")" +
                       setting + R"(", "forwardSpeed": )" + std::to_string(forwardSpeed) + R"(}],
                       "children": [{"name": "Body", "children": [{"name": "Volume",
                       "layer": )" +
                       std::to_string(GameLayer::NpcCar) + R"(,
                       "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                       "components": [{"type": "BoxCollider"},
                                      {"type": "CarColliderLink", "ownerCar": "@"}]}]}]})");
        auto outcome = Run(EntityUtility::ShowEntityAsync<NpcCarEntity>(
                               "Car/" + name, EntityGroupName::Car, nullptr),
                           200);
        EXPECT_TRUE(outcome->done && outcome->value && *outcome->value != nullptr) << name;
        NpcCarEntity* car = outcome->value ? *outcome->value : nullptr;
        if (car != nullptr) {
            car->CachedTransform()->SetPosition(position);
        }
        return car;
    }

    // The road with five lanes 3.8 wide, centred at x = -7.6, -3.8, 0, 3.8, 7.6; the default road
    // setting keeps cars within x = -10..10.
    RoadSystem* AddRoad() {
        engine::GameObject* root = engine::GameObject::Create("Road");
        engine::GameObject* entrance = engine::GameObject::Create("Entrance");
        entrance->GetTransform().SetParent(&root->GetTransform());
        entrance->GetTransform().SetPosition(engine::Vector3(0.0f, 0.0f, -25.0f));
        auto* segment = root->AddComponent<RoadEntity>();
        segment->SetMarkers(&entrance->GetTransform(), &entrance->GetTransform());
        auto* road = SystemBase::New<ProbeRoad>();
        road->Add(segment);
        road->CalculateLanePositionX();
        return road;
    }

    // A plain box collider of the given world centre and size on its own object.
    static engine::BoxCollider* AddBox(const std::string& name, int layer,
                                       const engine::Vector3& center, const engine::Vector3& size) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(center);
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetSize(size);
        return collider;
    }

    template <typename T>
    static T* Part(const CarBaseEntity* car) {
        return car->GetComponent<T>(T::UniqueId());
    }
    static float X(const CarBaseEntity* car) { return car->CachedTransform()->Position().x; }
    static float CarZ(const CarBaseEntity* car) { return car->CachedTransform()->Position().z; }

private:
    int traffic_ = 0;
};

}  // namespace game::testing
