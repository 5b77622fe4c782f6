#pragma once

#include "engine/math/MathTypes.h"
#include "engine/scene/Behaviour.h"

namespace game {

// Spins its object at a steady rate about one of its own axes.
class TransformRotate : public engine::Behaviour {
public:
    engine::Vector3 rotateAxis{0.0f, 0.0f, 1.0f};
    // Degrees per second of scaled time.
    float rotateSpeed = 180.0f;
    // Starts each enable at a random angle about Z, so objects placed together do not spin in
    // lockstep.
    bool randomInitialRotation = false;

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
