#pragma once

#include <cstdint>

#include "game/camera/LevelCameraEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Before the race: holds the camera at the follow offset above and behind the target car,
// pitched by the look-at angle, with the configured field of view.
class NormalCameraBehaviour : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }
    bool NeedLateUpdate() const override { return true; }

    // Nothing without a target.
    void OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
