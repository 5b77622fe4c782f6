/*
 * Throws an obstacle off when it is hit and steers its flight. OnCollide sets the starting speeds
 * and raises isAccelerate_; from then on FixedUpdate shrinks horizontalSpeed_ and writes it to the
 * body, until ResetObstacle clears both. After the hit, the vertical speed is left to the physics
 * body.
 */
#include "game/road/DynamicObstacle.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/kernel/GameLayer.h"

namespace game {

namespace {

void SetLayerOfTree(engine::Transform& transform, int layer) {
    transform.GetGameObject().SetLayer(layer);
    for (engine::Transform* child : transform.Children()) {
        SetLayerOfTree(*child, layer);
    }
}

}  // namespace

// Without a body nothing changes, not even the layer.
void DynamicObstacle::OnCollide(const engine::Vector3& moveDirection, float carSpeed) {
    if (rigidbody_ == nullptr) {
        return;
    }
    const float up =
        dynamicObstacleCollideUpSpeedMaxInheritanceRateInterval_.RandomValue() * carSpeed;
    rigidbody_->SetVelocity(engine::Vector3(0.0f, 1.0f, 0.0f) * up);
    const engine::Vector3 horizontal(moveDirection.x, 0.0f, moveDirection.z);
    // At the default rate of 0.5, a horizontal unit direction and a car speed of 20 start the
    // slide at 10.
    horizontalSpeed_ = horizontal * dynamicObstacleCollideMoveSpeedInheritanceRate_ * carSpeed;
    isAccelerate_ = true;
    SetLayerRecursively(GameLayer::DestroyDynamicRoadObstacle);
    rigidbody_->SetIsKinematic(false);
    const float x = engine::Random::Range(-180.0f, 180.0f);
    const float y = engine::Random::Range(-180.0f, 180.0f);
    const float z = engine::Random::Range(-180.0f, 180.0f);
    rigidbody_->SetAngularVelocity(engine::Vector3(x, y, z));
}

void DynamicObstacle::FixedUpdate() {
    if (!isAccelerate_ || rigidbody_ == nullptr) {
        return;
    }
    const float speed = std::sqrt(horizontalSpeed_.x * horizontalSpeed_.x +
                                  horizontalSpeed_.z * horizontalSpeed_.z);
    const float decrease = dynamicObstacleCollideMoveAcceleration_ * engine::Time::FixedDeltaTime();
    // Stops at exactly zero: with speed 0.25 and decrease 0.5 the factor below would be -1 and
    // reverse the slide. The second test also keeps a zero speed out of the division.
    if (speed <= decrease || speed <= 0.0f) {
        horizontalSpeed_ = engine::Vector3(0.0f);
    } else {
        horizontalSpeed_ *= (speed - decrease) / speed;
    }
    // Just the vertical part is kept from the body; sideways changes from contacts are overwritten
    // at each step.
    const engine::Vector3 velocity = rigidbody_->Velocity();
    rigidbody_->SetVelocity(horizontalSpeed_ + engine::Vector3(0.0f, velocity.y, 0.0f));
}

// Does not touch the body; DynamicObstaclesElement resets the bodies through its handle after this
// call.
void DynamicObstacle::ResetObstacle() {
    isAccelerate_ = false;
    horizontalSpeed_ = engine::Vector3(0.0f);
    SetLayerRecursively(GameLayer::DynamicRoadObstacle);
}

void DynamicObstacle::SetLayerRecursively(int layer) {
    SetLayerOfTree(GetGameObject().GetTransform(), layer);
}

}  // namespace game
