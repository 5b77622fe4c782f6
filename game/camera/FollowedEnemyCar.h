#pragma once

#include "game/kernel/LifeToken.h"

namespace game {

class EnemyCarEntity;

// The enemy car the crash camera looks at. The camera may outlive the car's time in the
// level: the car can be hidden (and its pooled object shown again as another car) or freed.
// Once the car is found gone it stays gone, so the camera never jumps to whatever the pooled
// object becomes next.
class FollowedEnemyCar {
public:
    FollowedEnemyCar() = default;
    explicit FollowedEnemyCar(EnemyCarEntity* car);

    // The car while it is shown, else null.
    EnemyCarEntity* Get();

private:
    EnemyCarEntity* car_ = nullptr;
    LifeToken::Watcher life_;
};

}  // namespace game
