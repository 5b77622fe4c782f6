#pragma once

#include <cstdint>

#include "framework/event/GameEventArgs.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Plays the racing opponent's collideFx, children included, when the player rams it
// (OnCollideByPlayerCarInnerEventArgs). A car without the effect plays nothing.
class RacingNpcCarFxPlayer : public SpecificEntityComponentBase<RacingNpcCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    void OnComponentAttach() override;
    void OnComponentDetach() override;

private:
    EventHandler CollideHandler();
    void OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e);
};

}  // namespace game
