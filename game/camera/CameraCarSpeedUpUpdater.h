#pragma once

#include <cstdint>

#include "game/camera/LevelCameraEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// The camera's reaction to the player's boost: a forward shift and a flatter pitch it holds
// itself, and a drop it blends on the composer. The in-race and after-finish updaters share
// this id, so the camera holds one at a time.
class CameraCarSpeedUpUpdater : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const final { return UniqueId(); }
    std::int32_t Priority() const final { return EntityComponentPriority::BeforeMovement; }
    bool NeedLateUpdate() const final { return true; }

    // Degrees taken off the pitch.
    float CameraSpeedUpAddRotateX() const { return cameraSpeedUpAddRotateX_; }
    void SetCameraSpeedUpAddRotateX(float value) { cameraSpeedUpAddRotateX_ = value; }
    // Only handed from updater to updater: the drop the composer shows is its own.
    float CameraSpeedUpAddOffsetY() const { return cameraSpeedUpAddOffsetY_; }
    void SetCameraSpeedUpAddOffsetY(float value) { cameraSpeedUpAddOffsetY_ = value; }
    // Forward shift added to the forward follow's Z.
    float CameraSpeedUpAddOffsetZ() const { return cameraSpeedUpAddOffsetZ_; }
    void SetCameraSpeedUpAddOffsetZ(float value) { cameraSpeedUpAddOffsetZ_ = value; }

    // All three offsets of the updater this one replaces.
    void CopyOffsetsFrom(const CameraCarSpeedUpUpdater& previous) {
        cameraSpeedUpAddRotateX_ = previous.cameraSpeedUpAddRotateX_;
        cameraSpeedUpAddOffsetY_ = previous.cameraSpeedUpAddOffsetY_;
        cameraSpeedUpAddOffsetZ_ = previous.cameraSpeedUpAddOffsetZ_;
    }

protected:
    CameraCarSpeedUpUpdater() = default;

private:
    float cameraSpeedUpAddRotateX_ = 0.0f;
    float cameraSpeedUpAddOffsetY_ = 0.0f;
    float cameraSpeedUpAddOffsetZ_ = 0.0f;
};

}  // namespace game
