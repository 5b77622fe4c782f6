#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"
#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// The little hop of the player car when a property is bought on the upgrade screen: the car
// rises along the game setting's upgradeCarHeightCurve from where it stood, with its speed-up
// effects playing, and comes back down to that spot when the hop ends or is removed.
class PlayerCarUpgradeEffect : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // Seconds of one hop: the last key time of the height curve, 0 for a curve without keys
    // or before the game setting is loaded.
    static float Duration();
    // Starts the hop on the car, or starts a running one again from the curve's beginning
    // (keeping the spot it started from). Nothing for null.
    static void TryAddEffect(PlayerCarEntity* car);

    // Seconds into the hop.
    float NitrogenTimer() const { return nitrogenTimer_; }
    // The car root's world position when the hop began.
    const engine::Vector3& PlayerCarOriginPosition() const { return playerCarOriginPosition_; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void Play();

    float nitrogenTimer_ = 0.0f;
    engine::Vector3 playerCarOriginPosition_{0.0f};
};

}  // namespace game
