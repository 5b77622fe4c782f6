#pragma once

#include <cstdint>
#include <span>
#include <tuple>

#include "engine/assets/Record.h"
#include "engine/math/MathTypes.h"
#include "game/entity/GameEntityLogic.h"

namespace engine {
class BoxCollider;
class Transform;
enum class QueryTriggerInteraction;
}  // namespace engine

namespace game {

class CarSteerProperty;

// The entity logic every car shares: where its visible body and its body box are, and the
// sideways movement and steering values each kind of car answers from its own settings.
// The car components never rotate the car root; steering and tilts turn BodyRoot instead.
class CarBaseEntity : public GameEntityLogic {
public:
    // The visible body, a child of the car root.
    engine::Transform* BodyRoot() const { return bodyRoot_; }
    // A child whose world position, rotation and scale are the car's body box; every box or
    // ray probe around the car is built from it.
    engine::Transform* BodyVolumeTransform() const { return bodyVolumeTransform_; }
    engine::BoxCollider* BodyVolumeCollider() const { return bodyVolumeCollider_; }
    // The body box's full size along each of its axes: the world scale of
    // BodyVolumeTransform. A car template without a body volume throws GameLogicException.
    engine::Vector3 BodyVolumeSize() const;
    // The colliders on the layers of layerMask that overlap (or touch) the body box, written
    // into results (those beyond its size are dropped); returns how many. Every probe of a car
    // starts here. A template without a body volume throws GameLogicException.
    int OverlapBodyVolume(std::span<engine::BoxCollider*> results, std::uint32_t layerMask,
                          engine::QueryTriggerInteraction triggers) const;

    // Time constant of the sideways approach, seconds.
    virtual float ReachSidePositionMaxDuration() const = 0;
    // Width of the slow-down zone around the sideways target, world units.
    virtual float SideSpeedStartDecelerateDistance() const = 0;
    virtual const CarSteerProperty& SteerProperty() const = 0;

    // Free distance ahead in every lane, up to detectLength, against the layer mask: one entry
    // of resultDistances per lane, 0 for lanes the car cannot reach sideways. The scan is the
    // work of the car's CarLaneContentDetector component, which is handed the same arguments
    // (and refuses a span without one entry per lane); a car without that component leaves
    // resultDistances as they are.
    void DetectLaneObstacles(std::uint32_t layer, float detectLength,
                             std::span<float> resultDistances);

protected:
    CarBaseEntity() = default;

    // The template fields of every car; each concrete car appends its own.
    static constexpr auto CarBaseFields() {
        return std::make_tuple(
            engine::Field("bodyRoot", &CarBaseEntity::bodyRoot_),
            engine::Field("bodyVolumeTransform", &CarBaseEntity::bodyVolumeTransform_),
            engine::Field("bodyVolumeCollider", &CarBaseEntity::bodyVolumeCollider_));
    }

private:
    engine::Transform* bodyRoot_ = nullptr;
    engine::Transform* bodyVolumeTransform_ = nullptr;
    engine::BoxCollider* bodyVolumeCollider_ = nullptr;
};

}  // namespace game
