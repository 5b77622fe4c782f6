/*
 * Tests the opponent's body volume against the finish line each update and, on an overlap, raises
 * the player's rank counter and removes itself.
 */
#include "game/car/racing/EnemyCarFinishLineDetector.h"

#include "engine/physics/Physics.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/CarPlayerInfoCollector.h"
#include "game/kernel/GameLayer.h"

namespace game {

void EnemyCarFinishLineDetector::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    const int count = OwnerEntityType()->OverlapBodyVolume(
        overlapResults_, GameLayerMask::FinishLine, engine::QueryTriggerInteraction::Collide);
    overlapResults_[0] = nullptr;
    if (count == 0) {
        return;
    }
    const LevelCarSystem* cars = LevelCarSystem::Get();
    // A missing car system, player or collector only skips the count. The detector is removed
    // either way, so this crossing is not made up for later.
    if (const PlayerCarEntity* player = cars != nullptr ? cars->PlayerCar() : nullptr) {
        if (auto* collector =
                player->GetComponent<CarPlayerInfoCollector>(CarPlayerInfoCollector::UniqueId())) {
            ++collector->rank;
        }
    }
    RemoveSelf();
}

}  // namespace game
