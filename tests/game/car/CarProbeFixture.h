#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math/MathTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/kernel/GameLayer.h"
#include "game/road/RoadEntity.h"
#include "game/road/RoadSystem.h"
#include "tests/game/road/LevelFixture.h"

namespace game::testing {

// A road whose one segment the fixture builds by hand.
class ProbeRoad : public RoadSystem {
public:
    void Add(RoadEntity* road) { allRoadEntities.push_back(road); }
};

// A level with the player car standing on the road and plain boxes around it, for the probes
// that look around a car. Frames are exactly 1/64 s.
//
// The car's body box is 2 wide, 1.4 high and 4.2 long, standing on the road at the car root
// (x -1..1, y 0..1.4, z -2.1..2.1 around it), on the player car layer.
class CarProbeFixture : public LevelFixture {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    void SetUp() override {
        LevelFixture::SetUp();
        engine::PhysicsWorld::Instance().Reset();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        engine::PhysicsWorld::Instance().Reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            RunFrame(kFrame);
        }
    }

    // The player car at (x, 0, z), facing +Z. With a burst, "Fx" (with a child burst
    // "Fx/Spark") is its collision burst; both only play when told.
    PlayerCarEntity* AddCar(float x = 0.0f, float z = 0.0f, bool withBurst = true) {
        tree.Write("Setting/CarSettings/PlayerCarSetting.asset",
                   R"({"type": "PlayerCarSetting", "data": {}})");
        const std::string fx =
            R"({"type": "ParticleSystem", "main": {"playOnAwake": false, "looping": true},
                "emission": {"rateOverTime": 20}})";
        const std::string burstField = withBurst ? R"(, "collideFx": "@Fx")" : "";
        const std::string burstChild =
            withBurst ? R"(, {"name": "Fx", "position": [0, 1, 3], "components": [)" + fx +
                            R"(], "children": [{"name": "Spark", "components": [)" + fx + "]}]}"
                      : "";
        tree.Write("Entity/Car/PlayerCar01.prefab",
                   R"({"name": "PlayerCar01", "components": [{"type": "PlayerCarEntity",
                "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                "bodyVolumeCollider": "@Body/Volume",
                "playerCarSetting": "Assets/Game/Setting/CarSettings/PlayerCarSetting.asset")" +
                       burstField + R"(}],
                "children": [
                  {"name": "Body", "children": [{"name": "Volume", "layer": 6,
                   "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                   "components": [{"type": "BoxCollider"}]}]})" +
                       burstChild + "]}");
        cars = SystemBase::New<LevelCarSystem>();
        RunOrThrow(cars->LoadAsync());
        PlayerCarEntity* car = cars->PlayerCar();
        car->CachedTransform()->SetPosition(engine::Vector3(x, 0.0f, z));
        return car;
    }

    // A box collider of the given world centre and size on its own object.
    static engine::BoxCollider* AddBox(const std::string& name, int layer,
                                       const engine::Vector3& center, const engine::Vector3& size) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(center);
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetSize(size);
        return collider;
    }

    // The road with the road setting's five lanes, 3.8 wide, centred at
    // x = -7.6, -3.8, 0, 3.8, 7.6.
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

    template <typename T>
    static T* Get(const CarBaseEntity* car) {
        return car->GetComponent<T>(T::UniqueId());
    }

    LevelCarSystem* cars = nullptr;
};

}  // namespace game::testing
