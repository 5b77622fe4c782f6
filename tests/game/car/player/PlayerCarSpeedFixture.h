#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventHandler.h"
#include "framework/event/GameEventArgs.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/PlayerCarAccelerationEffect.h"
#include "game/car/player/PlayerCarChasePositionEvaluate.h"
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"
#include "game/data/GameDataSystem.h"
#include "game/data/GameSetting.h"
#include "game/data/LevelTable.h"
#include "game/data/PlayerPropertyType.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLayer.h"
#include "game/road/AccelerationAreaElement.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/game/road/LevelFixture.h"

namespace game::testing {

// An updater that only holds the speed it was given, so movement and chase point can be watched
// on their own.
class FixedSpeedUpdater : public PlayerCarForwardSpeedUpdater {
public:
    explicit FixedSpeedUpdater(float speed) { SetRealForwardSpeed(speed); }
};

// Counts the events of one kind it is subscribed to, and whether the car was boosting at the
// last one.
struct EventCounter {
    const PlayerCarEntity* car = nullptr;
    int count = 0;
    bool boostingAtLastEvent = false;

    void On(void* sender, framework::GameEventArgs& e) {
        ++count;
        boostingAtLastEvent =
            car != nullptr && car->ContainComponent(PlayerCarAccelerationEffect::UniqueId());
    }
    framework::EventHandler<framework::GameEventArgs> Handler() {
        return framework::EventHandler<framework::GameEventArgs>::Create<&EventCounter::On>(this);
    }
};

// A level with the player car (speed-up effects included), optionally the level camera, the
// save data and the level table, run in frames of exactly 1/64 s so speeds and times add up
// without rounding.
class PlayerCarSpeedFixture : public LevelFixture {
protected:
    static constexpr float kFrame = 1.0f / 64.0f;

    // The speed record as the constructor writes it, spelled out: cruising 10 reached at
    // 10/s², chase pull 20 at 20/s², at most 10 behind the chase point, stop in 2 s, boost +10
    // blended at 200/s for 2 s (+0.2 s per level, at most 3 s, at most 2 levels off).
    static constexpr const char* kSpeedProperty = R"({
        "normalMaxForwardSpeed": 10, "normalForwardAcceleration": 10,
        "chasePositionMaxForwardSpeed": 20, "chasePositionForwardAcceleration": 20,
        "maxBehindChasePositionDistance": 10, "afterFinishLineStopDuration": 2,
        "accelerationAreaMaxForwardSpeedIncrease": 10, "accelerationAreaForwardAcceleration": 200,
        "accelerationAreaEffectDuration": 2, "accelerationAreaEffectDurationUpLimit": 3,
        "accelerationMaxDecreaseLevel": 2, "accelerationLevelCompareIncreaseFactor": 0.2,
        "accelerationBoostLevelUpIncreaseFactor": 0.2})";

    void SetUp() override {
        LevelFixture::SetUp();
        engine::PhysicsWorld::Instance().Reset();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        engine::PhysicsWorld::Instance().Reset();
    }

    void Frame(float dt = kFrame) { RunFrame(dt); }
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            RunFrame(dt);
        }
    }

    // The player car at (0, 0, z) with two speed-up effects ("Boost/Left", "Boost/Right", the
    // right one with a child effect), a collision burst ("Spark") and the given speed record.
    PlayerCarEntity* AddCar(float z = 0.0f, const std::string& speedProperty = kSpeedProperty,
                            const std::string& speedUpFxs = R"(["@Boost/Left", "@Boost/Right"])",
                            const std::string& collideProperty = "{}") {
        tree.Write("Setting/CarSettings/PlayerCarSetting.asset",
                   R"({"type": "PlayerCarSetting", "data": {"speedProperty": )" + speedProperty +
                       R"(, "collideProperty": )" + collideProperty + "}}");
        const std::string fx =
            R"({"type": "ParticleSystem", "main": {"playOnAwake": false, "looping": true},
                "emission": {"rateOverTime": 20}})";
        tree.Write("Entity/Car/PlayerCar01.prefab",
                   R"({"name": "PlayerCar01", "components": [{"type": "PlayerCarEntity",
                "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                "bodyVolumeCollider": "@Body/Volume",
                "playerCarSetting": "Assets/Game/Setting/CarSettings/PlayerCarSetting.asset",
                "collideFx": "@Spark",
                "speedUpFxs": )" +
                       speedUpFxs + R"(}],
                "children": [
                  {"name": "Spark", "components": [)" +
                       fx + R"(]},
                  {"name": "Body", "children": [{"name": "Volume", "position": [0, 0.7, 0],
                   "scale": [2, 1.4, 4.2], "components": [{"type": "BoxCollider"}]}]},
                  {"name": "Boost", "children": [
                    {"name": "Left", "components": [)" +
                       fx + R"(]},
                    {"name": "Right", "components": [)" +
                       fx + R"(], "children": [{"name": "Flame", "components": [)" + fx +
                       R"(]}]}]}]})");
        cars = SystemBase::New<LevelCarSystem>();
        RunOrThrow(cars->LoadAsync());
        PlayerCarEntity* car = cars->PlayerCar();
        car->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, z));
        return car;
    }

    // The level camera with the chase point's three follow values.
    LevelCameraEntity* AddCamera(float lag, float speedIncrement, float acceleration) {
        tree.Write("Setting/CameraSetting.asset",
                   R"({"type": "CameraSetting", "data": {"normalFollowProperty": {
                       "speedUpCarMaxDistanceFromCurrentPosition": )" +
                       std::to_string(lag) + R"(, "chaseBestPositionMaxSpeedIncrement": )" +
                       std::to_string(speedIncrement) + R"(, "chaseBestPositionAcceleration": )" +
                       std::to_string(acceleration) + "}}}");
        tree.Write("Entity/Camera/LevelCamera.prefab",
                   R"({"name": "LevelCamera", "components": [{"type": "LevelCameraEntity",
                       "cameraSetting": "Assets/Game/Setting/CameraSetting.asset"}]})");
        cameras = SystemBase::New<LevelCameraSystem>();
        RunOrThrow(cameras->LoadAsync());
        return cameras->CurrentCamera();
    }

    // Save data with the given Boost level, of which upgradesThisLevel were bought for the
    // current level, and a level table whose every level requires requiredLevel; then the
    // level's boost duration is worked out as the pre-start step does.
    void SetBoostLevels(int boostLevel, int upgradesThisLevel, int requiredLevel) {
        if (data == nullptr) {
            data = CreateDataSystem();
        }
        for (int i = data->BoostLevel(); i < boostLevel - upgradesThisLevel; ++i) {
            data->UpgradePlayerProperty(PlayerPropertyType::Boost);
        }
        data->ResetCurrentLevelPlayerPropertyUpgradeData();
        for (int i = 0; i < upgradesThisLevel; ++i) {
            data->UpgradePlayerProperty(PlayerPropertyType::Boost);
        }
        ASSERT_EQ(data->BoostLevel(), boostLevel);
        ASSERT_EQ(data->BoostUpgradeCountInCurrentLevel(), upgradesThisLevel);
        // One row (id 1) answers every currentLevel through the clamped lookup.
        LevelTable::Parse(test::TableBytes()
                              .Int32(1)
                              .Int32(1)       // Id
                              .Int32(1)       // StartRoadId
                              .Array({2, 3})  // RoadIdsArray
                              .Int32(6)       // FinishRoadId
                              .Int32(3)       // AiCount
                              .Int32(5)       // EnemyCarHealth
                              .Int32(requiredLevel)
                              .Int32(1)    // DamageRequireLevel
                              .Int32(100)  // EvaluationCoin
                              .Array({})   // RateIdsArray
                              .Bytes());
        PlayerCarAccelerationEffect::SetCurrentLevelAccelerationTime();
    }

    // A boost strip: an element object with a trigger box child on the strip layer that links
    // back to it. The box covers the road's width and depth metres along Z from z.
    struct Strip {
        AccelerationAreaElement* element = nullptr;
        engine::BoxCollider* collider = nullptr;
    };
    static Strip AddStrip(float z, float depth = 1.0f, bool link = true, bool owner = true) {
        engine::GameObject* root = engine::GameObject::Create("Strip");
        Strip strip;
        strip.element = root->AddComponent<AccelerationAreaElement>();
        engine::GameObject* area = engine::GameObject::Create("StripArea");
        area->GetTransform().SetParent(&root->GetTransform());
        area->SetLayer(GameLayer::AccelerationArea);
        area->GetTransform().SetPosition(engine::Vector3(0.0f, 0.5f, z + depth / 2.0f));
        strip.collider = area->AddComponent<engine::BoxCollider>();
        strip.collider->SetSize(engine::Vector3(10.0f, 1.0f, depth));
        strip.collider->SetIsTrigger(true);
        strip.element->SetAreaCollider(strip.collider);
        if (link) {
            auto* colliderLink = area->AddComponent<AccelerationAreaElementColliderLink>();
            if (owner) {
                colliderLink->SetOwner(strip.element);
            }
        }
        return strip;
    }

    // The game setting with the given upgrade hop curve ({"keys": [...]}).
    void SetHopCurve(const std::string& curve) {
        const std::string path = tree.Write(
            "Setting/GameSetting.asset",
            R"({"type": "GameSetting", "data": {"upgradeCarHeightCurve": )" + curve + "}}");
        gameSetting = engine::AssetDatabase::Instance()
                          .LoadAssetNow<engine::SettingsAsset<GameSetting>>(path)
                          ->Data();
        SettingUtility::SetGameSetting(&gameSetting);
    }

    static float Z(const PlayerCarEntity* car) { return car->CachedTransform()->Position().z; }

    template <typename T>
    static T* Get(const PlayerCarEntity* car) {
        return car->GetComponent<T>(T::UniqueId());
    }
    static PlayerCarForwardSpeedUpdater* Updater(const PlayerCarEntity* car) {
        return Get<PlayerCarForwardSpeedUpdater>(car);
    }
    static bool Boosting(const PlayerCarEntity* car) {
        return Get<PlayerCarAccelerationEffect>(car) != nullptr;
    }
    static engine::ParticleSystem* Fx(const PlayerCarEntity* car, const char* path) {
        return car->CachedTransform()
            ->Find(path)
            ->GetGameObject()
            .GetComponent<engine::ParticleSystem>();
    }

    LevelCarSystem* cars = nullptr;
    LevelCameraSystem* cameras = nullptr;
    GameDataSystem* data = nullptr;
    GameSetting gameSetting;
};

}  // namespace game::testing
