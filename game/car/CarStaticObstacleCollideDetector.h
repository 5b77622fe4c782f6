#pragma once

#include <array>
#include <cstdint>

#include "engine/core/NativeArray.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastCommand.h"
#include "game/car/CarBaseEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class BoxCollider;
}

namespace game {

// Finds the static road obstacle the car's body box touches each frame and where: when the box
// overlaps one, a fan of rays from the box centre finds the nearest obstacle surface, and
// OnObstacleCollideInnerEventArgs goes to the car's own components. It fires every frame a
// contact is found; whoever listens decides how often to react. An overlap that no ray reaches
// (an obstacle only grazing the box above or below the fan) is no contact.
class CarStaticObstacleCollideDetector : public SpecificEntityComponentBase<CarBaseEntity> {
public:
    // Rays of the fan, spread evenly around the vertical from the car's forward axis on.
    static constexpr int RayCount = 10;

    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // Whether this frame's probe found a contact.
    bool IsCollide() const { return isCollide; }
    // The obstacle of this frame's contact; left from the last contact otherwise.
    engine::BoxCollider* CollideBoxCollider() const { return collideBoxCollider; }
    // Ray length, world units: a quarter of the body box's width plus length, which reaches
    // past the box's sides from its centre.
    float RaycastLength() const { return raycastLength; }

    // The contact's world point and the obstacle's surface normal there, and true, while this
    // frame found a contact; both zero and false otherwise.
    bool GetCollideInfo(engine::Vector3& point, engine::Vector3& surfaceNormal) const;

    // Throws the car's GameLogicException for a template without a body volume.
    void OnComponentAttach() override;
    void OnComponentDetach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    // One obstacle is enough to know the box touches something, and one buffer serves every
    // car.
    static inline std::array<engine::BoxCollider*, 1> overlapResults_{};

    engine::Vector3 collidePoint{0.0f};
    engine::Vector3 collideSurfaceNormal{0.0f};
    bool isCollide = false;
    engine::BoxCollider* collideBoxCollider = nullptr;
    // Borrowed from the car's pool while attached.
    engine::NativeArray<engine::RaycastCommand>* raycastCommands = nullptr;
    engine::NativeArray<engine::RaycastHit>* raycastHits = nullptr;
    float raycastLength = 0.0f;
};

}  // namespace game
