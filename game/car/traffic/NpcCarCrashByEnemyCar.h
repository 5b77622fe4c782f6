#pragma once

#include <cstdint>

#include "game/car/traffic/NpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// A traffic car an enemy car has rammed: it stops driving itself and plays one of its
// setting's crash animations, picked at random. While it carries this the car is ignored by
// later enemy contacts, and the player's rams still slow the player but push it no more.
// Leaving puts the body back straight where the animation moved it.
class NpcCarCrashByEnemyCar : public SpecificEntityComponentBase<NpcCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;
};

}  // namespace game
