#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/racing/RacingNpcCarForwardSpeedUpdater.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/events/PlayerCarCollideEvents.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLayer.h"
#include "game/road/RoadEntity.h"
#include "tests/game/car/CarProbeFixture.h"
#include "tests/game/car/player/PlayerCarCollisionFixture.h"

namespace game::testing {

// Lane centres of the fixture's road.
inline constexpr std::array<float, 5> kRacingLaneX{-7.6f, -3.8f, 0.0f, 3.8f, 7.6f};

// A box 1 wide, 1.4 high and 2 long standing in a lane, its rear face at z - 1. The lane scans
// start at the rear of the body box, 2.1 behind the car root: a box at z lies z - 1 + 2.1 ahead
// of a car at z = 0.
struct LaneObstacle {
    int lane;
    float z;
    int layer = GameLayer::StaticRoadObstacle;
};

// The player car of PlayerCarCollisionFixture (optional) and racing opponents shown through the
// entity system, so the entity manager updates them the way the road content's cars are updated,
// on CarProbeFixture's five-lane road when a test asks for it. Every opponent body box is 2 wide,
// 1.4 high and 4.2 long on the traffic layer with a CarColliderLink naming the car. Frames are
// exactly 1/64 s; the random source starts from seed 7.
class RacingNpcCarFixture : public PlayerCarCollisionFixture {
protected:
    void SetUp() override {
        PlayerCarCollisionFixture::SetUp();
        engine::Random::InitState(7);
    }

    // An opponent at position. settingData: the JSON of its RacingNpcCarSetting; extraFields:
    // more template fields of the entity (",\"startTryAheadPlayerDistance\": 80"). withFx: a
    // collideFx "Body/Fx" with a child effect "Body/Fx/Smoke", both still until played. Showing
    // it runs a few frames of 1/60 s, so tests add their cars before they start counting time.
    RacingNpcCarEntity* AddOpponent(const engine::Vector3& position,
                                    const std::string& settingData = "{}",
                                    const std::string& extraFields = "", bool withFx = false) {
        const std::string name = "Opponent" + std::to_string(++opponents_);
        const std::string setting =
            tree.Write("Setting/CarSettings/" + name + ".asset",
                       R"({"type": "RacingNpcCarSetting", "data": )" + settingData + "}");
        const std::string fx =
            R"({"type": "ParticleSystem", "main": {"playOnAwake": false, "looping": true},
                "emission": {"rateOverTime": 20}})";
        const std::string fxField = withFx ? R"(, "collideFx": "@Body/Fx")" : "";
        const std::string fxChild =
            withFx ? R"(, {"name": "Fx", "components": [)" + fx +
                         R"(], "children": [{"name": "Smoke", "components": [)" + fx + "]}]}"
                   : "";
        tree.Write("Entity/Car/" + name + ".prefab",
                   R"({"name": ")" + name + R"(", "components": [{"type": "RacingNpcCarEntity",
                       "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
                       "bodyVolumeCollider": "@Body/Volume", "racingNpcCarSetting": ")" +
                       setting + "\"" + fxField + extraFields + R"(}],
                       "children": [{"name": "Body", "children": [{"name": "Volume",
                       "layer": )" +
                       std::to_string(GameLayer::NpcCar) + R"(,
                       "position": [0, 0.7, 0], "scale": [2, 1.4, 4.2],
                       "components": [{"type": "BoxCollider"},
                                      {"type": "CarColliderLink", "ownerCar": "@"}]})" +
                       fxChild + "]}]}");
        auto outcome = Run(EntityUtility::ShowEntityAsync<RacingNpcCarEntity>(
                               "Car/" + name, EntityGroupName::Car, nullptr),
                           200);
        EXPECT_TRUE(outcome->done && outcome->value && *outcome->value != nullptr) << name;
        RacingNpcCarEntity* car = outcome->value ? *outcome->value : nullptr;
        if (car != nullptr) {
            car->CachedTransform()->SetPosition(position);
        }
        return car;
    }

    // CarProbeFixture's road: five lanes 3.8 wide centred at kRacingLaneX.
    static RoadSystem* AddRoad() {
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

    static void AddLaneBoxes(const std::vector<LaneObstacle>& boxes) {
        for (const LaneObstacle& b : boxes) {
            engine::GameObject* object = engine::GameObject::Create("LaneBox");
            object->SetLayer(b.layer);
            object->GetTransform().SetPosition(
                {kRacingLaneX[static_cast<std::size_t>(b.lane)], 0.7f, b.z});
            object->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.4f, 2.0f});
        }
    }

    // The finish line: a trigger box across the road on its own layer, its near face at z.
    static void AddFinishLine(float z) {
        engine::GameObject* line = engine::GameObject::Create("FinishLine");
        line->SetLayer(GameLayer::FinishLine);
        line->GetTransform().SetPosition(engine::Vector3(0.0f, 2.0f, z + 1.0f));
        auto* box = line->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(22.0f, 4.0f, 2.0f));
        box->SetIsTrigger(true);
    }

    // The player's ram as its collision handler delivers it: on the opponent's own channel.
    void Ram(RacingNpcCarEntity* car) {
        car->FireComponentInnerEvent(this, OnCollideByPlayerCarInnerEventArgs::Create(
                                               cars != nullptr ? cars->PlayerCar() : nullptr,
                                               car->CachedTransform()->Position()));
    }

    // The player's finish as its finish detector tells the game: on the hub, delivered by the
    // hub's dispatch at the end of the next frame.
    void FinishRace() {
        Framework::EventComponent()->Fire(this, OnPlayerReachFinishLineEventArgs::Create(
                                                    cars != nullptr ? cars->PlayerCar() : nullptr));
    }

    static RacingNpcCarForwardSpeedUpdater* Phase(const RacingNpcCarEntity* car) {
        return car->GetComponent<RacingNpcCarForwardSpeedUpdater>(
            RacingNpcCarForwardSpeedUpdater::UniqueId());
    }
    template <typename T>
    static bool InPhase(const RacingNpcCarEntity* car) {
        return dynamic_cast<T*>(Phase(car)) != nullptr;
    }
    static float Speed(const RacingNpcCarEntity* car) { return Phase(car)->ForwardSpeed(); }
    static engine::Vector3 Position(const RacingNpcCarEntity* car) {
        return car->CachedTransform()->Position();
    }
    template <typename T>
    static T* Part(const CarBaseEntity* car) {
        return car->GetComponent<T>(T::UniqueId());
    }

private:
    int opponents_ = 0;
};

}  // namespace game::testing
