#pragma once

#include "engine/async/Task.h"
#include "game/kernel/SystemBase.h"

namespace game {

class PlayerCarEntity;

// Holds the player's car for one level.
class LevelCarSystem : public SpecificSystemBase<LevelCarSystem> {
public:
    static constexpr const char* kPlayerCarPath = "Car/PlayerCar01";

    PlayerCarEntity* PlayerCar() const { return playerCar_; }

    // Shows the car at the world origin, facing +Z whatever its template says. A car that
    // cannot be shown fails the load with GameLogicException naming the template.
    engine::Task<void> LoadAsync();
    // Hides the car.
    void OnDisable() override;

    // Tests stand a car of their own in.
    void SetPlayerCarForTests(PlayerCarEntity* car) { playerCar_ = car; }

private:
    PlayerCarEntity* playerCar_ = nullptr;
};

}  // namespace game
