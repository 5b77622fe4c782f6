#pragma once

#include <cstdint>

#include "framework/event/GameEventArgs.h"
#include "game/car/CarControlInput.h"
#include "game/entity/EntityComponentPriority.h"

namespace game {

class RacingNpcCarEntity;

// A racing opponent's steering: each frame the target X is the one its path finder chose
// (RacingNpcCarPathFinder::TargetPositionX). A ram by the player
// (OnCollideByPlayerCarInnerEventArgs) freezes it for the setting's collideStopControlDuration,
// so the sideways shove of the push effect stands meanwhile. A car without a path finder keeps
// its target.
class RacingNpcCarControlInput : public CarControlInput {
public:
    // After the path finder has chosen this frame's lane, before the side movement reads the
    // target.
    std::int32_t Priority() const override { return EntityComponentPriority::BeforeMovement; }

    // Null when the owner is some other kind of car, which then neither follows a path finder
    // nor freezes on a ram. The type name is qualified because this property hides it in here.
    game::RacingNpcCarEntity* RacingNpcCarEntity() const { return racingNpcCarEntity_; }

    // Aims where the car stands until the first update, so it never heads for the road centre.
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    EventHandler CollideHandler();
    void OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e);

    game::RacingNpcCarEntity* racingNpcCarEntity_ = nullptr;
};

}  // namespace game
