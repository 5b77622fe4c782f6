#pragma once

#include <cstdint>

#include "game/camera/LevelCameraEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Decides the level camera's Z. Every forward follow shares this id, so the camera holds one
// at a time and the composer finds whichever it is under this class.
class CameraForwardFollow : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const final { return UniqueId(); }
    std::int32_t Priority() const final { return EntityComponentPriority::BeforeMovement; }
    bool NeedLateUpdate() const final { return true; }

    // World Z the camera should take, before the boost shift.
    float CameraPositionZ() const { return cameraPositionZ_; }

    // Detaches the camera's forward follow, if it has one, and attaches follow (ownership goes
    // to the camera) in its place.
    static void Replace(LevelCameraEntity& camera, CameraForwardFollow* follow);

protected:
    CameraForwardFollow() = default;

    void SetCameraPositionZ(float value) { cameraPositionZ_ = value; }

private:
    float cameraPositionZ_ = 0.0f;
};

}  // namespace game
