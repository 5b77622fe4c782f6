#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/enemy/EnemyCarForwardSpeedUpdater.h"
#include "game/data/LevelTable.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "tests/game/car/player/PlayerCarCollisionFixture.h"
#include "tests/game/data/TableTestSupport.h"

namespace game::testing {

// The player car at the origin and enemy cars placed ahead of it, with a level table whose one
// row gives every level the enemy health and Damage requirement of the test's choosing.
class EnemyCarFixture : public PlayerCarCollisionFixture {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        PlayerCarCollisionFixture::TearDown();
    }

    // An enemy car at position, shown through the entity system so the entity manager updates
    // it the way the road content's cars are updated; its body box is on the enemy layer with
    // its CarColliderLink. settingData: the JSON of its EnemyCarSetting. Showing it runs a few
    // frames of 1/60 s, so tests add their cars before they start counting time.
    EnemyCarEntity* AddEnemy(const engine::Vector3& position,
                             const std::string& settingData = "{}") {
        const std::string name = "EnemyCar" + std::to_string(++enemies_);
        const std::string setting =
            tree.Write("Setting/CarSettings/" + name + ".asset",
                       R"({"type": "EnemyCarSetting", "data": )" + settingData + "}");
        tree.Write("Entity/Car/" + name + ".prefab",
                   R"({"name": ")" + name + R"(", "components": [{"type": "EnemyCarEntity",
                       "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                       "bodyVolumeCollider": "@Body/Volume", "enemyCarSetting": ")" +
                       setting + R"("}],
                       "children": [{"name": "Body", "children": [{"name": "Volume",
                       "layer": )" +
                       std::to_string(GameLayer::EnemyCar) + R"(,
                       "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                       "components": [{"type": "BoxCollider"},
                                      {"type": "CarColliderLink", "ownerCar": "@"}]}]}]})");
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

    static void SetLevelRow(int enemyCarHealth, int damageRequireLevel) {
        LevelTable::Parse(test::TableBytes()
                              .Int32(1)
                              .Int32(1)       // Id
                              .Int32(1)       // StartRoadId
                              .Array({2, 3})  // RoadIdsArray
                              .Int32(6)       // FinishRoadId
                              .Int32(3)       // AiCount
                              .Int32(enemyCarHealth)
                              .Int32(1)  // BoostRequireLevel
                              .Int32(damageRequireLevel)
                              .Int32(100)  // EvaluationCoin
                              .Array({})   // RateIdsArray
                              .Bytes());
    }

    static EnemyCarForwardSpeedUpdater* Stage(const EnemyCarEntity* car) {
        return car->GetComponent<EnemyCarForwardSpeedUpdater>(
            EnemyCarForwardSpeedUpdater::UniqueId());
    }
    static float EnemyZ(const EnemyCarEntity* car) { return car->CachedTransform()->Position().z; }

private:
    int enemies_ = 0;
};

}  // namespace game::testing
