#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/resource/ResourceComponent.h"
#include "game/boot/ContentTypes.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/data/LevelContentSetting.h"
#include "game/data/LevelContentSettingSystem.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game::testing {

// A level without a level node: the entity manager with its groups, a temporary content
// folder, the shipped-like road setting and a level content setting the test fills in.
class LevelFixture : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        RegisterGameRecordTypes();
        framework::FrameworkEntry::Register(std::make_unique<CustomEntityComponent>());
        Framework::RefreshServiceHandles();
        AddEntityGroups(*Framework::EntityComponent());
        entitySystem = SystemBase::New<EntitySystem>();
        SettingUtility::SetRoadSetting(&roadSetting);
        levelSettings = SystemBase::New<LevelContentSettingSystem>();
        levelSettings->SetLevelContentSettingForTests(&level);
    }
    void TearDown() override {
        SettingUtility::SetRoadSetting(nullptr);
        ResourceFixture::TearDown();
    }

    // A straight segment of the given length, centred on its root, entrance at the rear.
    void WriteRoad(int id, float length = 50.0f, const std::string& rootRotation = "[0, 0, 0]") {
        const std::string half = std::to_string(length / 2.0f);
        tree.Write(
            "Entity/Road/" + std::to_string(id) + ".prefab",
            R"({"name": "Road)" + std::to_string(id) + R"(", "layer": 7, "rotation": )" +
                rootRotation +
                R"(, "components": [{"type": "RoadEntity", "entrance": "@Entrance", "exit": "@Exit"}],
                       "children": [{"name": "Entrance", "position": [0, 0, -)" +
                half + R"(]}, {"name": "Exit", "position": [0, 0, )" + half + R"(]}]})");
    }

    // Runs the task to its end and rethrows what it threw.
    void RunOrThrow(engine::Task<void> task, int maxFrames = 200) {
        auto outcome = Run(std::move(task), maxFrames);
        ASSERT_TRUE(outcome->done) << "task still running after " << maxFrames << " frames";
        if (outcome->error) {
            std::rethrow_exception(outcome->error);
        }
    }

    // "Car/PlayerCar01": a bare car with the shipped player car setting.
    void WritePlayerCar(
        const std::string& placement = R"("position": [3, 1, 7], "rotation": [0, 30, 0])") {
        std::ifstream shipped(SourceAssetRoot() /
                              "Game/Setting/CarSettings/PlayerCarSetting.asset");
        std::stringstream setting;
        setting << shipped.rdbuf();
        tree.Write("Setting/CarSettings/PlayerCarSetting.asset", setting.str());
        tree.Write("Entity/Car/PlayerCar01.prefab",
                   R"({"name": "PlayerCar01", )" + placement +
                       R"(, "components": [{"type": "PlayerCarEntity", "bodyRoot": "@Body",
                       "bodyVolumeTransform": "@Body/Volume", "bodyVolumeCollider": "@Body/Volume",
                       "playerCarSetting": "Assets/Game/Setting/CarSettings/PlayerCarSetting.asset"}],
                       "children": [{"name": "Body", "children": [{"name": "Volume",
                       "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                       "components": [{"type": "BoxCollider"}]}]}]})");
    }

    // The level's player car, shown through the level car system and moved to z.
    PlayerCarEntity* AddPlayerCarAt(float z) {
        WritePlayerCar();
        LevelCarSystem* cars = SystemBase::New<LevelCarSystem>();
        RunOrThrow(cars->LoadAsync());
        cars->PlayerCar()->CachedTransform()->SetPosition(engine::Vector3(0.0f, 0.0f, z));
        return cars->PlayerCar();
    }

    RoadSetting roadSetting;
    LevelContentSetting level;
    EntitySystem* entitySystem = nullptr;
    LevelContentSettingSystem* levelSettings = nullptr;
};

}  // namespace game::testing
