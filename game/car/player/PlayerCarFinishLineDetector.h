#pragma once

#include <array>
#include <cstdint>

#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class BoxCollider;
}

namespace game {

// Watches for the player car's body box reaching the finish line. In the frame it does, the
// car gets its PlayerCarReachFinishLineHandler (which starts braking at once),
// OnPlayerReachFinishLineEventArgs goes to the hub, the detector takes itself off and the
// level camera switches to following the braking car.
class PlayerCarFinishLineDetector : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    static inline std::array<engine::BoxCollider*, 1> overlapResults_{};
};

}  // namespace game
