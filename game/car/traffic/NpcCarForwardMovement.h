#pragma once

#include <cstdint>

#include "game/car/traffic/NpcCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Drives a traffic car straight along +Z. It cruises at the entity's ForwardSpeed, but while
// its NpcCarFrontCarDetector sees a traffic car ahead it takes that car's speed instead (0 for
// a car that is parked or wrecked), never more than its own cruising speed. So a queue moves at
// the pace of its slowest car, and a car behind a standing one stands.
class NpcCarForwardMovement : public SpecificEntityComponentBase<NpcCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Movement; }

    // The speed of this frame, world units per second; the entity's cruising speed until the
    // first frame.
    float ForwardSpeed() const { return forwardSpeed_; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;

    void Clear() override;

private:
    float forwardSpeed_ = 0.0f;
};

}  // namespace game
