#pragma once

#include <vector>

#include "framework/event/GameEventArgs.h"
#include "game/car/LaneScratch.h"
#include "game/car/enemy/EnemyCarPathFinder.h"

namespace game {

// The enemy car's mood that hunts traffic. On top of the base's dodging and weaving it heads
// for the lane with the nearest traffic car ahead (the leftmost open lane when there is none)
// and, once its contact detector reports ramming a traffic car
// (OnEnemyCarCollideOtherCarInnerEventArgs), gives way to a new
// EnemyCarAvoidCollidePathFinder.
class EnemyCarCollideNpcPathFinder : public EnemyCarPathFinder {
public:
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void OnCollideOtherCar(void* sender, framework::GameEventArgs& e);

    // One buffer serves every enemy car; each refills it right before reading it.
    static inline std::vector<float> collideNpcCarDistances_ = MakeLaneScratch();
};

}  // namespace game
