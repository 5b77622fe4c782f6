/*
 * Answers questions about a car's body box from the world transform of its body volume child, and
 * passes lane scans on to the car's detector component. Nothing is cached, so a moved or rescaled
 * body volume counts from the next call.
 */
#include "game/car/CarBaseEntity.h"

#include "engine/physics/Physics.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "game/car/CarLaneContentDetector.h"
#include "game/kernel/GameLogicException.h"

namespace game {

engine::Vector3 CarBaseEntity::BodyVolumeSize() const {
    if (bodyVolumeTransform_ == nullptr) {
        throw GameLogicException("车辆" + Name() + "没有配置bodyVolumeTransform");
    }
    return bodyVolumeTransform_->LossyScale();
}

int CarBaseEntity::OverlapBodyVolume(std::span<engine::BoxCollider*> results,
                                     std::uint32_t layerMask,
                                     engine::QueryTriggerInteraction triggers) const {
    // Throws the car's own message for a template without a body volume.
    BodyVolumeSize();
    // The query takes half extents while the world scale holds full sizes: a body of 2 x 1 x 4 is
    // passed as 1 x 0.5 x 2.
    return engine::Physics::OverlapBoxNonAlloc(
        bodyVolumeTransform_->Position(), bodyVolumeTransform_->LossyScale() * 0.5f, results,
        bodyVolumeTransform_->Rotation(), layerMask, triggers);
}

void CarBaseEntity::DetectLaneObstacles(std::uint32_t layer, float detectLength,
                                        std::span<float> resultDistances) {
    if (auto* detector = GetComponent<CarLaneContentDetector>(CarLaneContentDetector::UniqueId())) {
        detector->DetectLaneObstacles(layer, detectLength, resultDistances);
    }
}

}  // namespace game
