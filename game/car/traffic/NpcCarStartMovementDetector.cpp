/*
 * Measures the gap to the player along Z each frame and, once it is small enough, swaps itself for
 * the component that drives the car.
 */
#include "game/car/traffic/NpcCarStartMovementDetector.h"

#include "engine/scene/Transform.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/traffic/NpcCarForwardMovement.h"

namespace game {

void NpcCarStartMovementDetector::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    const LevelCarSystem* cars = LevelCarSystem::Get();
    const PlayerCarEntity* player = cars != nullptr ? cars->PlayerCar() : nullptr;
    if (player == nullptr) {
        return;
    }
    NpcCarEntity* car = OwnerEntityType();
    const float ahead =
        car->CachedTransform()->Position().z - player->CachedTransform()->Position().z;
    // With a limit of 30, a gap of 35 waits and 30 starts; a passed car has a negative gap and
    // starts too.
    if (ahead > car->NpcCarSetting().DistanceToPlayerToStartMove()) {
        return;
    }
    RemoveSelf();
    car->AddComponent(new NpcCarForwardMovement());
}

}  // namespace game
