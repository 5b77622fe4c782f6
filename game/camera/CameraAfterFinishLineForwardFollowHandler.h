#pragma once

#include <cstdint>

#include "game/camera/LevelCameraEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Added at the finish line. When it attaches it puts the camera on the braking car at the
// distance the camera has now, and swaps the in-race boost offsets for the after-finish ones,
// keeping their values. It does nothing afterwards.
class CameraAfterFinishLineForwardFollowHandler
    : public SpecificEntityComponentBase<LevelCameraEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }
    bool NeedLateUpdate() const override { return true; }

    void OnComponentAttach() override;
};

}  // namespace game
