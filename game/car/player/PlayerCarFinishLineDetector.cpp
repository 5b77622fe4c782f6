/*
 * Polls each update for an overlap between the car's body volume and the finish line layer, and on
 * a hit runs the finish sequence in one call: handler, event, removal, camera.
 */
#include "game/car/player/PlayerCarFinishLineDetector.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "framework/event/EventComponent.h"
#include "game/car/player/PlayerCarCameraLink.h"
#include "game/car/player/PlayerCarReachFinishLineHandler.h"
#include "game/events/OnPlayerReachFinishLineEventArgs.h"
#include "game/kernel/Framework.h"
#include "game/kernel/GameLayer.h"

namespace game {

void PlayerCarFinishLineDetector::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    PlayerCarEntity* car = OwnerEntityType();
    const int count = car->OverlapBodyVolume(overlapResults_, GameLayerMask::FinishLine,
                                             engine::QueryTriggerInteraction::Collide);
    // The buffer is static, so the collider pointer is dropped at once instead of outliving the
    // query; only the count decides what happens next.
    overlapResults_[0] = nullptr;
    if (count == 0) {
        return;
    }
    // Attached before the event and the camera call, so both go out for a car that already carries
    // its finish handler.
    car->AddComponent(new PlayerCarReachFinishLineHandler());
    if (framework::EventComponent* hub = Framework::EventComponent()) {
        hub->Fire(this, OnPlayerReachFinishLineEventArgs::Create(car));
    }
    // Once: the line is crossed in this frame and never again.
    RemoveSelf();
    if (IPlayerCarCameraLink* camera = PlayerCarCameraLink::Current()) {
        camera->OnPlayerCarReachFinishLine();
    }
}

}  // namespace game
