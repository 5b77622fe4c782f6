#pragma once

#include <array>
#include <cstdint>

#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class BoxCollider;
}

namespace game {

// Watches for a racing opponent's body box reaching the finish line (triggers on the finish
// line layer). In the frame it does, the player's finishing place drops by one (the rank of the
// player car's CarPlayerInfoCollector, when it has one) and the detector takes itself off, so
// each opponent counts once however often it crosses.
class EnemyCarFinishLineDetector : public SpecificEntityComponentBase<RacingNpcCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // Throws the car's GameLogicException for a template without a body volume.
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // Whether anything overlaps is all that counts; one buffer serves every opponent.
    static inline std::array<engine::BoxCollider*, 1> overlapResults_{};
};

}  // namespace game
