/*
 * Pairs a raw car pointer with a watcher on the car's life.
 */
#include "game/camera/FollowedEnemyCar.h"

#include "game/car/enemy/EnemyCarEntity.h"

namespace game {

FollowedEnemyCar::FollowedEnemyCar(EnemyCarEntity* car) : car_(car) {
    if (car_ != nullptr) {
        life_ = car_->Life();
    }
}

EnemyCarEntity* FollowedEnemyCar::Get() {
    // Expiry is tested first because Available() needs a car that still exists.
    if (car_ != nullptr && (life_.expired() || !car_->Available())) {
        car_ = nullptr;
        life_.reset();
    }
    return car_;
}

}  // namespace game
