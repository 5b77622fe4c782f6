#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/scene/Component.h"

namespace game {

class CarBaseEntity;

// Sits on every collider object of a car template and names the car the collider belongs
// to, so a probe that hits the collider finds the car. A car collider without one is a
// template error, reported by the probe that hit it.
class CarColliderLink : public engine::Component {
public:
    // Null when the template leaves it unset.
    CarBaseEntity* OwnerCar() const { return ownerCar_; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("ownerCar", &CarColliderLink::ownerCar_));
    }

private:
    CarBaseEntity* ownerCar_ = nullptr;
};

}  // namespace game
