#pragma once

#include <cstdint>

#include "game/car/traffic/NpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace engine {
class GameObject;
}

namespace game {

// A traffic car's look ahead for the traffic car it queues behind. Each frame it casts one ray
// from the body box centre along +Z, the setting's KeepDistanceToFrontCar long, against the
// traffic layer (triggers included), with the car's own body collider moved to the default
// layer meanwhile so the car does not see itself. It runs before NpcCarForwardMovement, which
// reads it in the same frame.
//
// A hit collider without CarColliderLink is a template error and throws GameLogicException
// naming the collider's object; the body collider is back on its layer by then.
class NpcCarFrontCarDetector : public SpecificEntityComponentBase<NpcCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    // The traffic car the last probe hit; null when it hit nothing or another kind of car.
    NpcCarEntity* DetectedFrontCar() const { return detectedFrontCar_; }
    bool IsDetectedFrontCar() const { return detectedFrontCar_ != nullptr; }
    // World units from the body centre to the last hit; 0 without a hit.
    float DistanceToFrontCar() const { return distanceToFrontCar_; }
    // The object of the car's body collider, taken at attach; null for a car without one.
    engine::GameObject* BodyColliderGameObject() const { return bodyColliderGameObject_; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    NpcCarEntity* detectedFrontCar_ = nullptr;
    float distanceToFrontCar_ = 0.0f;
    engine::GameObject* bodyColliderGameObject_ = nullptr;
};

}  // namespace game
