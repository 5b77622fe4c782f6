/*
 * Divides the owner's movement since the last measured frame by the elapsed time, which is why
 * attaching has to store a starting position first.
 */
#include "game/car/CarVelocityMeter.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace game {

void CarVelocityMeter::OnComponentAttach() {
    SpecificEntityComponentBase<CarBaseEntity>::OnComponentAttach();
    lastPosition_ = OwnerTransform()->Position();
}

void CarVelocityMeter::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    // A paused frame says nothing about speed; the last velocity stands.
    if (engine::Mathf::Approximately(elapseSeconds, 0.0f)) {
        return;
    }
    const engine::Vector3 position = OwnerTransform()->Position();
    // Moving 3 units in 0.1 s gives 30 units per second; lastPosition_ may advance only after this
    // subtraction.
    velocity_ = (position - lastPosition_) / elapseSeconds;
    lastPosition_ = position;
}

void CarVelocityMeter::Clear() {
    velocity_ = engine::Vector3(0.0f);
    lastPosition_ = engine::Vector3(0.0f);
}

}  // namespace game
