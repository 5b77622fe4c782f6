/*
 * Turns two collision events of the car into one particle burst at the contact point. Attach
 * fetches the burst and subscribes, the handlers extract a point from the event, and PlayAt moves
 * the burst there and starts it. A non-null collideFx also records that the subscriptions exist,
 * which detach relies on.
 */
#include "game/car/CarCollideFxPlayer.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/car/CarStaticObstacleCollideDetector.h"
#include "game/car/player/PlayerCarCollideOtherCarHandle.h"
#include "game/events/PlayerCarCollideEvents.h"

namespace game {

// Attach and detach both get the handler here, so the one removed is equal to the one subscribed.
CarCollideFxPlayer::EventHandler CarCollideFxPlayer::ObstacleCollideHandler() {
    return EventHandler::Create<&CarCollideFxPlayer::OnObstacleCollide>(this);
}

CarCollideFxPlayer::EventHandler CarCollideFxPlayer::PlayerCollideOtherCarHandler() {
    return EventHandler::Create<&CarCollideFxPlayer::OnPlayerCollideOtherCar>(this);
}

void CarCollideFxPlayer::OnComponentAttach() {
    SpecificInterfaceComponentBase::OnComponentAttach();
    collideFx = OwnerEntityType()->CollideFx();
    if (collideFx == nullptr) {
        // Leaves before subscribing, with collideFx still null, so detach finds nothing to undo.
        RemoveSelf();
        return;
    }
    SubscribeInnerEvent(OnObstacleCollideInnerEventArgs::UniqueId(), ObstacleCollideHandler());
    SubscribeInnerEvent(OnPlayerCollideOtherCarInnerEventArgs::UniqueId(),
                        PlayerCollideOtherCarHandler());
}

void CarCollideFxPlayer::OnComponentDetach() {
    if (collideFx != nullptr) {
        UnSubscribeInnerEvent(OnObstacleCollideInnerEventArgs::UniqueId(),
                              ObstacleCollideHandler());
        UnSubscribeInnerEvent(OnPlayerCollideOtherCarInnerEventArgs::UniqueId(),
                              PlayerCollideOtherCarHandler());
        // A car being destroyed has lost its child objects, the burst among them, already.
        if (!OwnerEntity()->GetGameObject().IsDestroying()) {
            // Stopping ends the emission and clearing removes particles still alive; true includes
            // child systems in both.
            collideFx->Stop(true);
            collideFx->Clear(true);
        }
        collideFx = nullptr;
    }
    SpecificInterfaceComponentBase::OnComponentDetach();
}

void CarCollideFxPlayer::OnObstacleCollide(void* sender, framework::GameEventArgs& e) {
    const CarStaticObstacleCollideDetector* detector =
        static_cast<OnObstacleCollideInnerEventArgs&>(e).ObstacleCollideDetector();
    engine::Vector3 point;
    engine::Vector3 surfaceNormal;
    // An event without a detector, or whose detector has no contact to report, plays nothing. The
    // surface normal is required by the call but not used.
    if (detector != nullptr && detector->GetCollideInfo(point, surfaceNormal)) {
        PlayAt(point);
    }
}

void CarCollideFxPlayer::OnPlayerCollideOtherCar(void* sender, framework::GameEventArgs& e) {
    const PlayerCarCollideOtherCarHandle* handle =
        static_cast<OnPlayerCollideOtherCarInnerEventArgs&>(e).CollideOtherCarHandle();
    if (handle != nullptr) {
        PlayAt(handle->CollidePoint());
    }
}

void CarCollideFxPlayer::PlayAt(const engine::Vector3& point) {
    // Moved before playing, so that emission starts at the new contact. The car has one burst, so
    // a further hit moves the same system.
    collideFx->GetTransform().SetPosition(point);
    collideFx->Play(true);
}

}  // namespace game
