#pragma once

#include <cstdint>

#include "game/camera/LevelCameraEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Decides the level camera's sideways offset from the road centre. Every sideways follow
// shares this id, so the camera holds one at a time; a replacement takes the offset over
// from the one before so the camera does not jump.
class CameraLeftRightFollow : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const final { return UniqueId(); }
    std::int32_t Priority() const final { return EntityComponentPriority::BeforeMovement; }
    bool NeedLateUpdate() const final { return true; }

    // Camera X relative to the road centre.
    float CameraPositionXInRoadMiddle() const { return cameraPositionXInRoadMiddle_; }
    void SetCameraPositionXInRoadMiddle(float value) { cameraPositionXInRoadMiddle_ = value; }

    // Hands the camera's sideways offset to follow, detaches the camera's sideways follow, if
    // it has one, and attaches follow (ownership goes to the camera) in its place.
    static void Replace(LevelCameraEntity& camera, CameraLeftRightFollow* follow);

protected:
    CameraLeftRightFollow() = default;

private:
    float cameraPositionXInRoadMiddle_ = 0.0f;
};

}  // namespace game
