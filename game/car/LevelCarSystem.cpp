/*
 * Shows the player's car when a level loads, keeps the pointer for the level's other code, and
 * hides the car on disable.
 */
#include "game/car/LevelCarSystem.h"

#include <string>

#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntityUtility.h"
#include "game/kernel/GameLogicException.h"

namespace game {

engine::Task<void> LevelCarSystem::LoadAsync() {
    PlayerCarEntity* car = co_await EntityUtility::ShowEntityAsync<PlayerCarEntity>(
        kPlayerCarPath, EntityGroupName::Car, nullptr);
    if (car == nullptr) {
        // Without a car there is no level to play; the loader reports and stops.
        throw GameLogicException(std::string("无法显示玩家车辆") + kPlayerCarPath);
    }
    // Stored only after the null check, so a failed load leaves the pointer as it was.
    playerCar_ = car;
    car->CachedTransform()->SetPositionAndRotation(engine::Vector3(0.0f), engine::Quat::Identity());
}

void LevelCarSystem::OnDisable() {
    SystemBase::OnDisable();
    if (playerCar_ != nullptr) {
        EntityUtility::HideEntity(playerCar_);
        // With the pointer cleared, a second OnDisable finds nothing to hide.
        playerCar_ = nullptr;
    }
}

}  // namespace game
