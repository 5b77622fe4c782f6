#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Behaviour.h"
#include "game/road/RoadContentElement.h"

namespace game {

// A boost strip. The player's car switches the strip's object off when it takes the boost;
// hiding the container switches it on again for the next time it is shown.
class AccelerationAreaElement : public RoadContentElement {
public:
    engine::BoxCollider* AreaCollider() const { return areaCollider_; }

    void OnRoadHide() override;

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("areaCollider", &AccelerationAreaElement::areaCollider_));
    }

    void SetAreaCollider(engine::BoxCollider* collider) { areaCollider_ = collider; }

private:
    engine::BoxCollider* areaCollider_ = nullptr;
};

// Sits on a strip's collider object, so a probe that finds the collider finds the strip.
class AccelerationAreaElementColliderLink : public engine::Behaviour {
public:
    AccelerationAreaElement* Owner() const { return owner_; }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("owner", &AccelerationAreaElementColliderLink::owner_));
    }

    void SetOwner(AccelerationAreaElement* owner) { owner_ = owner; }

private:
    AccelerationAreaElement* owner_ = nullptr;
};

}  // namespace game
