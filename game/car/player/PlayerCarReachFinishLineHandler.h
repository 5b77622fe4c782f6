#pragma once

#include <cstdint>

#include "game/car/PlayerCarEntity.h"
#include "game/entity/EntityComponentPriority.h"
#include "game/entity/TypedComponentBases.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

// Past the finish line: when it attaches the car starts braking (its speed updater becomes a
// PlayerCarAfterFinishLineSpeedUpdater carrying the speeds over), steering ends and the chase
// point goes. Once the car stands, the updater, the side movement, any control input left and
// this handler go too; the evaluation waits for that.
class PlayerCarReachFinishLineHandler : public SpecificEntityComponentBase<PlayerCarEntity> {
public:
    static std::int32_t UniqueId() {
        static const std::int32_t id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    std::int32_t ID() const override { return UniqueId(); }
    std::int32_t Priority() const override { return EntityComponentPriority::Common; }

    void OnComponentAttach() override;
    void OnEntityUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
