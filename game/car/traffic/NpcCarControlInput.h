#pragma once

#include "game/car/CarControlInput.h"

namespace game {

class NpcCarEntity;

// A traffic car's steering: it keeps the lane it was in when it got the input, so the target
// is the car's X at attach. Only the player's push (NpcCarCollideByPlayerEffect) moves it.
class NpcCarControlInput : public CarControlInput {
public:
    // Null when the owner is some other kind of car; the target is kept all the same.
    NpcCarEntity* OwnerCar() const { return ownerCar_; }

    void OnComponentAttach() override;

    void Clear() override;

private:
    NpcCarEntity* ownerCar_ = nullptr;
};

}  // namespace game
