/*
 * Builds a shown car from a JSON template and steps it through direct update calls, so a test
 * decides when time passes. SetUp registers the car type first, because the template names it by
 * string; MakeShownCar then creates, places and shows the car. Tests attach their components
 * afterwards, set the car's public fields and call Frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/scene/Transform.h"
#include "game/car/CarBaseEntity.h"
#include "game/car/CarSteerProperty.h"
#include "tests/game/car/CarTestSupport.h"

namespace game::car_test {

// A car whose sideways values are set by the test itself.
class TestCar : public CarBaseEntity {
public:
    // The overrides read public fields, so a test can change a value between two frames.
    float ReachSidePositionMaxDuration() const override { return reachSidePositionMaxDuration; }
    float SideSpeedStartDecelerateDistance() const override {
        return sideSpeedStartDecelerateDistance;
    }
    const CarSteerProperty& SteerProperty() const override { return steerProperty; }

    // Only the base fields are listed, so the three values below can't come from the template and
    // keep their defaults until a test sets them.
    static constexpr auto Fields() { return CarBaseFields(); }

    float reachSidePositionMaxDuration = 1.0f;
    float sideSpeedStartDecelerateDistance = 0.0f;
    CarSteerProperty steerProperty;
};

// A steer property as an asset would give it.
inline CarSteerProperty SteerPropertyFrom(const std::string& json) {
    CarSteerProperty property;
    std::vector<std::string> problems;
    engine::ReadContext ctx("steerProperty", engine::ReadMode::Strict, &problems);
    engine::ReadRecord(engine::Json::parse(json), property, ctx);
    // A problem fails the test but does not stop it; the property is still returned.
    EXPECT_TRUE(problems.empty()) << json;
    return property;
}

// Shown test cars built from a small template: a root with a body and a body volume.
class CarMovementTest : public CarContentTest {
protected:
    static constexpr float kFrame = 0.1f;

    void SetUp() override {
        CarContentTest::SetUp();
        engine::ComponentRegistry::Instance().Register<TestCar>("TestCar");
    }

    // The car root starts at position and is shown, ready for components.
    TestCar* MakeShownCar(const engine::Vector3& position = engine::Vector3(0.0f)) {
        TestCar* car = MakeEntity<TestCar>("TestCar", R"({"name": "TestCar", "components": [
            {"type": "TestCar", "bodyRoot": "@Body", "bodyVolumeTransform": "@Body/Volume",
             "bodyVolumeCollider": "@Body/Volume"}],
            "children": [{"name": "Body", "children": [{"name": "Volume",
                "position": [0, 0.7, 0], "scale": [2, 1.4, 4],
                "components": [{"type": "TestBoxCollider"}]}]}]})");
        // MakeEntity may give null, which is passed on, so callers check the result before using
        // it. The position is set before the show, so the car is already in place when it appears.
        if (car != nullptr) {
            car->GetTransform().SetPosition(position);
            car->InternalShow(nullptr);
        }
        return car;
    }

    // The same dt goes in as both time arguments.
    static void Frame(CarBaseEntity& car, float dt = kFrame) { car.InternalUpdate(dt, dt); }
    static float X(const CarBaseEntity& car) { return car.GetTransform().Position().x; }
    static void MoveX(CarBaseEntity& car, float dx) {
        engine::Transform& root = car.GetTransform();
        root.SetPosition(root.Position() + engine::Vector3(dx, 0.0f, 0.0f));
    }
};

}  // namespace game::car_test
