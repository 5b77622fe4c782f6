#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "game/utility/RangeFloat.h"

namespace game {

// An obstacle that flies off when a car hits it: up by a random share of the car's speed,
// forward by a fixed share that decays, spinning. It is hit once: the flying obstacle moves to
// a layer the cars' probes do not see.
class DynamicObstacle : public engine::Behaviour {
public:
    engine::Rigidbody* Rigidbody() const { return rigidbody_; }
    float DynamicObstacleCollideMoveSpeedInheritanceRate() const {
        return dynamicObstacleCollideMoveSpeedInheritanceRate_;
    }
    const RangeFloat& DynamicObstacleCollideUpSpeedMaxInheritanceRateInterval() const {
        return dynamicObstacleCollideUpSpeedMaxInheritanceRateInterval_;
    }
    float DynamicObstacleCollideMoveAcceleration() const {
        return dynamicObstacleCollideMoveAcceleration_;
    }
    const engine::Vector3& HorizontalSpeed() const { return horizontalSpeed_; }
    bool IsAccelerate() const { return isAccelerate_; }

    void OnCollide(const engine::Vector3& moveDirection, float carSpeed);
    // Back at rest, on the obstacle layer again.
    void ResetObstacle();

    // The horizontal speed decays and gravity keeps acting on the vertical part.
    void FixedUpdate() override;

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("rigidbody", &DynamicObstacle::rigidbody_),
            engine::Field("dynamicObstacleCollideMoveSpeedInheritanceRate",
                          &DynamicObstacle::dynamicObstacleCollideMoveSpeedInheritanceRate_),
            engine::Field(
                "dynamicObstacleCollideUpSpeedMaxInheritanceRateInterval",
                &DynamicObstacle::dynamicObstacleCollideUpSpeedMaxInheritanceRateInterval_),
            engine::Field("dynamicObstacleCollideMoveAcceleration",
                          &DynamicObstacle::dynamicObstacleCollideMoveAcceleration_));
    }

    void SetRigidbody(engine::Rigidbody* body) { rigidbody_ = body; }

private:
    void SetLayerRecursively(int layer);

    engine::Rigidbody* rigidbody_ = nullptr;
    float dynamicObstacleCollideMoveSpeedInheritanceRate_ = 0.5f;
    RangeFloat dynamicObstacleCollideUpSpeedMaxInheritanceRateInterval_{0.0f, 5.0f};
    float dynamicObstacleCollideMoveAcceleration_ = 0.5f;
    engine::Vector3 horizontalSpeed_{0.0f};
    bool isAccelerate_ = false;
};

}  // namespace game
