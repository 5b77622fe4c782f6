/*
 * Sets a random starting angle on enable when asked to, then turns the object in each update by
 * speed times frame time, so the pace does not follow the frame rate.
 */
#include "game/utility/TransformRotate.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"

namespace game {

void TransformRotate::OnEnable() {
    if (randomInitialRotation) {
        const float angle = engine::Random::Range(0.0f, 360.0f);
        GetTransform().SetRotation(engine::Quat::AngleAxis(angle, engine::Vec3::Forward()));
    }
}

void TransformRotate::Update() {
    GetTransform().Rotate(rotateAxis, rotateSpeed * engine::Time::DeltaTime(), engine::Space::Self);
}

}  // namespace game
