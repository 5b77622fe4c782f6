/*
 * Readies a group of obstacles for reuse along with their road container. Warming reserves room,
 * init makes the bodies kinematic and records them, and hiding resets first the obstacles and then
 * the recorded bodies.
 */
#include "game/road/DynamicObstaclesElement.h"

#include "engine/physics/Rigidbody.h"
#include "game/road/DynamicObstacle.h"
#include "game/utility/RigidbodiesHandle.h"

namespace game {

DynamicObstaclesElement::DynamicObstaclesElement()
    : rigidbodiesHandle_(std::make_unique<RigidbodiesHandle>()) {}

// Defined here because destroying the unique_ptr needs the complete RigidbodiesHandle, which the
// header only forward-declares.
DynamicObstaclesElement::~DynamicObstaclesElement() = default;

void DynamicObstaclesElement::OnRoadWarm() {
    bodies_.reserve(dynamicObstacles_.size());
    rigidbodiesHandle_->Reserve(dynamicObstacles_.size());
}

void DynamicObstaclesElement::OnRoadInit() {
    bodies_.clear();
    bodies_.reserve(dynamicObstacles_.size());
    for (DynamicObstacle* obstacle : dynamicObstacles_) {
        if (obstacle == nullptr || obstacle->Rigidbody() == nullptr) {
            continue;
        }
        engine::Rigidbody* body = obstacle->Rigidbody();
        body->SetInterpolate(true);
        body->SetIsKinematic(true);
        bodies_.push_back(body);
    }
    rigidbodiesHandle_->RecordRigidbodies(bodies_);
}

void DynamicObstaclesElement::OnRoadHide() {
    // Ends each flight first, so FixedUpdate stops writing velocities before the bodies become
    // kinematic again.
    for (DynamicObstacle* obstacle : dynamicObstacles_) {
        if (obstacle != nullptr) {
            obstacle->ResetObstacle();
        }
    }
    rigidbodiesHandle_->ResetRigidbodies([](engine::Rigidbody& body) {
        body.SetIsKinematic(true);
        body.SetInterpolate(true);
    });
}

}  // namespace game
