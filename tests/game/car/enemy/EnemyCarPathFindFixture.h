#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventHandler.h"
#include "framework/event/GameEventArgs.h"
#include "game/car/CarLaneContentDetector.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/enemy/EnemyCarPathFinder.h"
#include "game/car/enemy/EnemyCarPathFinderCommonProperty.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/events/OnEnemyCarCollideOtherCarInnerEventArgs.h"
#include "game/kernel/GameLayer.h"
#include "tests/game/car/CarProbeFixture.h"

namespace game::testing {

// Lane centres of CarProbeFixture's road.
inline constexpr std::array<float, 5> kLaneX{-7.6f, -3.8f, 0.0f, 3.8f, 7.6f};

// The path find tuning the tests use unless they say otherwise: a lane is blocked with
// something within 8 ahead, the scans reach 20, lane choices hold 1 s, weaves fall due 1 to 3 s
// after a choice and the avoiding mood lasts 3 to 8 s.
inline constexpr const char* kPathFind = R"({"switchLaneMinInterval": 1,
    "avoidCollideDistance": 8, "avoidCollideCarMinDuration": 3, "avoidCollideCarMaxDuration": 8,
    "forceChangeLaneMinInterval": 1, "forceChangeLaneMaxInterval": 3,
    "laneContentDetectRayLength": 20})";
// The same, with weaves so far off that they never come due after the first choice.
inline constexpr const char* kPathFindNoWeave = R"({"switchLaneMinInterval": 1,
    "avoidCollideDistance": 8, "avoidCollideCarMinDuration": 3, "avoidCollideCarMaxDuration": 8,
    "forceChangeLaneMinInterval": 100, "forceChangeLaneMaxInterval": 100,
    "laneContentDetectRayLength": 20})";

// Where a box stands for a given free distance ahead of a car at z = 0, world units: the box's
// rear face is at z - 1 and the lane casts start 2 behind the car root.
inline constexpr float kNearZ = 4.0f;    // 5 ahead: blocked
inline constexpr float kNearerZ = 3.0f;  // 4 ahead: blocked, nearer still
inline constexpr float kFarZ = 12.0f;    // 13 ahead: open

// A box 1 wide, 1.4 high and 2 long standing in a lane ahead of the car.
struct LaneBox {
    int lane;
    float z = kNearZ;
    int layer = GameLayer::StaticRoadObstacle;
};

// Counts the events of one id on an entity's channel and keeps the car of the last one.
struct CollideEventCounter {
    int count = 0;
    CarBaseEntity* lastCar = nullptr;
    void On(void* sender, framework::GameEventArgs& e);
    framework::EventHandler<framework::GameEventArgs> Handler() {
        return framework::EventHandler<framework::GameEventArgs>::Create<&CollideEventCounter::On>(
            this);
    }
};

// The five-lane road of CarProbeFixture with enemy and traffic cars built from small
// templates and shown, and boxes in the lanes. The cars are not in the entity manager, so a
// test updates them itself (Step). Every body box is 2 wide, 1.4 high and 4.2 long on the
// car's layer, with a CarColliderLink naming the car.
class EnemyCarPathFindFixture : public CarProbeFixture {
protected:
    void SetUp() override {
        CarProbeFixture::SetUp();
        if (withRoad) {
            AddRoad();
        }
        engine::Random::InitState(7);
    }

    // A shown enemy car at (x, 0, z) facing +Z with the given path find tuning, its lane
    // content detector and, when asked, its lane state.
    EnemyCarEntity* AddEnemy(float x, float z = 0.0f, const std::string& pathFind = kPathFind,
                             bool withLaneState = true) {
        const std::string name = "Enemy" + std::to_string(++cars_);
        const std::string setting = tree.Write(
            "Setting/CarSettings/" + name + ".asset",
            R"({"type": "EnemyCarSetting", "data": {"pathFindProperty": )" + pathFind + "}}");
        auto* car = Make<EnemyCarEntity>(name, "EnemyCarEntity", "enemyCarSetting", setting,
                                         GameLayer::EnemyCar, kOwnLink, x, z);
        car->AddComponent(new CarLaneContentDetector());
        if (withLaneState) {
            car->AddComponent(new EnemyCarPathFinderCommonProperty());
        }
        return car;
    }

    // A shown traffic car at (x, 0, z) with an animator on its body and the given wreck
    // states. link: the body box carries CarColliderLink; owner: the link names the car.
    NpcCarEntity* AddTraffic(float x, float z = 0.0f, bool link = true, bool owner = true,
                             const std::string& crashStates = R"(["Crash01"])") {
        const std::string name = "Traffic" + std::to_string(++cars_);
        const std::string setting =
            tree.Write("Setting/CarSettings/" + name + ".asset",
                       R"({"type": "NpcCarSetting", "data": {"crashAnimationStateNames": )" +
                           crashStates + "}}");
        std::string linkComponent;
        if (link) {
            linkComponent = owner ? kOwnLink : R"(, {"type": "CarColliderLink"})";
        }
        return Make<NpcCarEntity>(name, "NpcCarEntity", "npcCarSetting", setting, GameLayer::NpcCar,
                                  linkComponent, x, z, true);
    }

    static void AddLaneBoxes(const std::vector<LaneBox>& boxes) {
        for (const LaneBox& b : boxes) {
            AddBox("LaneBox", b.layer, {kLaneX[static_cast<std::size_t>(b.lane)], 0.7f, b.z},
                   {1.0f, 1.4f, 2.0f});
        }
    }

    static void Step(CarBaseEntity* car, float dt = kFrame) { car->InternalUpdate(dt, dt); }
    static void Steps(CarBaseEntity* car, int count) {
        for (int i = 0; i < count; ++i) {
            Step(car);
        }
    }
    static void MoveToX(CarBaseEntity* car, float x) {
        engine::Transform* root = car->CachedTransform();
        engine::Vector3 position = root->Position();
        position.x = x;
        root->SetPosition(position);
    }

    static EnemyCarPathFinderCommonProperty* LaneState(const CarBaseEntity* car) {
        return Get<EnemyCarPathFinderCommonProperty>(car);
    }
    static EnemyCarPathFinder* PathFinder(const CarBaseEntity* car) {
        return Get<EnemyCarPathFinder>(car);
    }
    template <typename T>
    static bool InMood(const CarBaseEntity* car) {
        return dynamic_cast<T*>(PathFinder(car)) != nullptr;
    }

    // Set before SetUp to leave the road out.
    bool withRoad = true;

private:
    static constexpr const char* kOwnLink = R"(, {"type": "CarColliderLink", "ownerCar": "@"})";

    template <typename T>
    T* Make(const std::string& name, const char* type, const char* settingField,
            const std::string& setting, int layer, const std::string& link, float x, float z,
            bool withAnimator = false) {
        const std::string bodyComponents =
            withAnimator ? R"(, "components": [{"type": "Animator"}])" : "";
        const std::string animatorField = withAnimator ? R"(, "animator": "@Body")" : "";
        const std::string path = tree.Write(
            "Entity/Car/" + name + ".prefab",
            R"({"name": ")" + name + R"(", "components": [{"type": ")" + type +
                R"(", "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                "bodyVolumeCollider": "@Body/Volume", ")" +
                settingField + R"(": ")" + setting + "\"" + animatorField +
                R"(}], "children": [{"name": "Body")" + bodyComponents +
                R"(, "children": [{"name": "Volume", "layer": )" + std::to_string(layer) +
                R"(, "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                "components": [{"type": "BoxCollider"})" +
                link + "]}]}]}");
        engine::GameObject* root =
            engine::AssetDatabase::Instance().LoadAssetNow<engine::Template>(path)->Instantiate();
        T* car = root->GetComponent<T>();
        EXPECT_NE(car, nullptr) << name;
        car->InternalInit(nullptr);
        car->CachedTransform()->SetPosition(engine::Vector3(x, 0.0f, z));
        car->InternalShow(nullptr);
        return car;
    }

    int cars_ = 0;
};

inline void CollideEventCounter::On(void* sender, framework::GameEventArgs& e) {
    ++count;
    lastCar = nullptr;
    if (auto* args = dynamic_cast<OnEnemyCarCollideOtherCarInnerEventArgs*>(&e)) {
        lastCar = args->CollideCar();
    }
}

}  // namespace game::testing
