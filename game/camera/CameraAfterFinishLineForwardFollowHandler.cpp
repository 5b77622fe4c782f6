/*
 * Does all its work on attaching: it replaces the forward follow first, then the boost updater,
 * and each replacement starts from values read off the component it replaces.
 */
#include "game/camera/CameraAfterFinishLineForwardFollowHandler.h"

#include "engine/scene/Transform.h"
#include "game/camera/CameraAfterFinishLineCarSpeedUpUpdater.h"
#include "game/camera/CameraForwardFollow.h"
#include "game/camera/CameraForwardFollowCar.h"

namespace game {

void CameraAfterFinishLineForwardFollowHandler::OnComponentAttach() {
    SpecificEntityComponentBase::OnComponentAttach();
    LevelCameraEntity* camera = OwnerEntityType();

    const auto* forward =
        camera->GetComponent<CameraForwardFollow>(CameraForwardFollow::UniqueId());
    const engine::Transform* target = camera->Target();
    if (forward != nullptr && target != nullptr) {
        auto* carFollow = new CameraForwardFollowCar();
        // CameraPositionZ excludes the boost shift, so the shift isn't counted twice. With 92 and
        // a target at 100 the offset is -8.
        carFollow->SetInitOffsetZ(forward->CameraPositionZ() - target->Position().z);
        CameraForwardFollow::Replace(*camera, carFollow);
    }

    auto* afterFinish = new CameraAfterFinishLineCarSpeedUpUpdater();
    // Looked up before the removal below, which frees the shared id; if none is found, the offsets
    // stay zero.
    if (const auto* inRace =
            camera->GetComponent<CameraCarSpeedUpUpdater>(CameraCarSpeedUpUpdater::UniqueId())) {
        afterFinish->CopyOffsetsFrom(*inRace);
    }
    camera->RemoveComponent(CameraCarSpeedUpUpdater::UniqueId());
    camera->AddComponent(afterFinish);
}

}  // namespace game
