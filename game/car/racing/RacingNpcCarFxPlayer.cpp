/*
 * Listens on the car's own event channel from attach to detach and answers each ram by playing the
 * car's collision effect, so it needs no per-frame update.
 */
#include "game/car/racing/RacingNpcCarFxPlayer.h"

#include "engine/particles/ParticleSystem.h"
#include "game/events/PlayerCarCollideEvents.h"

namespace game {

RacingNpcCarFxPlayer::EventHandler RacingNpcCarFxPlayer::CollideHandler() {
    return EventHandler::Create<&RacingNpcCarFxPlayer::OnCollideByPlayerCar>(this);
}

void RacingNpcCarFxPlayer::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    SubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(), CollideHandler());
}

void RacingNpcCarFxPlayer::OnComponentDetach() {
    UnSubscribeInnerEvent(OnCollideByPlayerCarInnerEventArgs::UniqueId(), CollideHandler());
    SpecificEntityComponentBase::OnComponentDetach();
}

void RacingNpcCarFxPlayer::OnCollideByPlayerCar(void* sender, framework::GameEventArgs& e) {
    // The effect is looked up at each ram, so nothing is cached here.
    if (engine::ParticleSystem* fx = OwnerEntityType()->CollideFx()) {
        fx->Play(true);
    }
}

}  // namespace game
