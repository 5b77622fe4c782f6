#pragma once

#include "framework/core/ReferencePool.h"
#include "framework/event/GameEventArgs.h"
#include "game/kernel/UniqueIdGenerator.h"

namespace game {

class PlayerCarEntity;

class OnPlayerReachFinishLineEventArgs final : public framework::GameEventArgs {
public:
    static int UniqueId() {
        static const int id = UniqueIdGenerator::GetUniqueId();
        return id;
    }
    int Id() const override { return UniqueId(); }

    static OnPlayerReachFinishLineEventArgs* Create(game::PlayerCarEntity* playerCarEntity) {
        auto* e = framework::ReferencePool::Acquire<OnPlayerReachFinishLineEventArgs>();
        e->playerCarEntity = playerCarEntity;
        return e;
    }

    void Clear() override { playerCarEntity = nullptr; }

    // The type name is qualified because the property of the same name hides it in here.
    game::PlayerCarEntity* PlayerCarEntity() const { return playerCarEntity; }

private:
    game::PlayerCarEntity* playerCarEntity = nullptr;
};

}  // namespace game
