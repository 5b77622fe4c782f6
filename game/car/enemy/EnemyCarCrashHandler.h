#pragma once

#include <cstdint>

#include "game/car/enemy/EnemyCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class EnemyCarCrashParameter;

// The crash of an enemy car whose health ran out: its body box goes dark to every probe, its
// steering and driving components go, it brakes to a stop, plays one of its crash animations
// and its crash burst, and OnEnemyCarCrashedEventArgs tells the game, once.
class EnemyCarCrashHandler : public SpecificEntityComponentBase<EnemyCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    void OnComponentAttach() override;
    // The container is being hidden: the collider comes back and the animator rests.
    void OnComponentDetach() override;

private:
    const EnemyCarCrashParameter* crashParameter_ = nullptr;
};

}  // namespace game
