/*
 * Listens on the player car's own channel from attach to detach, and in between writes target Z
 * plus a fixed offset as the camera's Z. The event at the end of the start ramp makes this follow
 * replace itself, which runs its detach and so ends the listening.
 */
#include "game/camera/CameraForwardFollowCar.h"

#include "engine/scene/Transform.h"
#include "game/camera/CameraForwardFollowChasePoint.h"
#include "game/camera/CameraRigUtility.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/PlayerCarForwardMovement.h"
#include "game/events/PlayerCarStartBoostEvents.h"

namespace game {

CameraForwardFollowCar::EventHandler CameraForwardFollowCar::StartBoostEndHandler() {
    return EventHandler::Create<&CameraForwardFollowCar::OnPlayerCarStartBoostEnd>(this);
}

void CameraForwardFollowCar::OnComponentAttach() {
    CameraForwardFollow::OnComponentAttach();
    // Looked up only once: without a player car at this point the follow never subscribes, and so
    // never hands over by itself.
    listenedCar_ = CameraRigUtility::PlayerCar();
    if (listenedCar_ != nullptr) {
        listenedCarLife_ = listenedCar_->Life();
        listenedCar_->SubscribeEntityInnerEvent(OnPlayerCarStartBoostEndInnerEventArgs::UniqueId(),
                                                StartBoostEndHandler());
    }
}

void CameraForwardFollowCar::OnComponentDetach() {
    // A car hidden meanwhile has dropped every listener of its channel already.
    const int id = OnPlayerCarStartBoostEndInnerEventArgs::UniqueId();
    // The life token is tested before the pointer is used, since the car may be gone by now.
    if (listenedCar_ != nullptr && !listenedCarLife_.expired() &&
        listenedCar_->CheckEntityInnerEvent(id, StartBoostEndHandler())) {
        listenedCar_->UnSubscribeEntityInnerEvent(id, StartBoostEndHandler());
    }
    listenedCar_ = nullptr;
    listenedCarLife_.reset();
    CameraForwardFollow::OnComponentDetach();
}

void CameraForwardFollowCar::OnPlayerCarStartBoostEnd(void* sender, framework::GameEventArgs& e) {
    // Replacing detaches this follow, which stays alive until the camera's next pass.
    CameraForwardFollow::Replace(*OwnerEntityType(), new CameraForwardFollowChasePoint());
}

void CameraForwardFollowCar::OnEntityLateUpdate(float elapseSeconds, float realElapseSeconds) {
    // Without the movement component the Z last set stays, so the camera stops following.
    if (!CameraRigUtility::PlayerCarContains(PlayerCarForwardMovement::UniqueId())) {
        return;
    }
    if (const engine::Transform* target = OwnerEntityType()->Target()) {
        SetCameraPositionZ(target->Position().z + initOffsetZ_);
    }
}

}  // namespace game
