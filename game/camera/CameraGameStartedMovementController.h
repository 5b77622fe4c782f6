#pragma once

#include <cstdint>

#include "game/camera/LevelCameraEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// During the race: puts together what the forward follow, the sideways follow, the boost
// updater and the crash camera worked out into the camera's position, rotation and field of
// view. It runs after them, and only while the player car drives forward, so the camera stops
// where it was once the car no longer moves on its own.
class CameraGameStartedMovementController : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Movement; }
    bool NeedLateUpdate() const override { return true; }

    // How far the camera sits below its follow height; the boost updaters blend it, and the
    // crash camera takes it over while an enemy car crashes.
    float CameraAddOffsetY() const { return cameraAddOffsetY_; }
    void SetCameraAddOffsetY(float value) { cameraAddOffsetY_ = value; }

    // Throws GameLogicException "没找到Camera Z方向前行控制相关组件" when the camera has no
    // forward follow. Without a target the camera stays where it is.
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    float cameraAddOffsetY_ = 0.0f;
};

}  // namespace game
