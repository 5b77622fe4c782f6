/*
 * Holds back the evaluation of a normal race until the player's car has finished its stop, then
 * passes on to the shared rating and payment routine. The wait ends on any of three conditions,
 * and only a node that is still alive goes on to pay.
 */
#include "game/level/NormalLevelEvaluationNode.h"

#include "engine/async/AsyncScheduler.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/player/PlayerCarReachFinishLineHandler.h"
#include "game/kernel/GameLogicException.h"

namespace game {

const ProcedureGraphNodeAttribute& NormalLevelEvaluationNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"普通关卡结算", "普通关卡/普通关卡结算",
                                                           "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> NormalLevelEvaluationNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "结算完成", ""},
    };
    return ports;
}

engine::Task<void> NormalLevelEvaluationNode::EvaluateAsync() {
    const LifeToken::Watcher life = Life();
    const LevelCarSystem* cars = LevelCarSystem::Get();
    PlayerCarEntity* car = cars != nullptr ? cars->PlayerCar() : nullptr;
    if (car == nullptr) {
        throw GameLogicException("没有玩家车辆,无法结算关卡");
    }
    const LifeToken::Watcher carLife = car->Life();
    // The car is judged once it stands: the handler removes itself then.
    engine::WaitUntilAwaitable stopped([car, carLife, life] {
        // The order matters: the car is dereferenced only after its own watcher shows it still
        // exists. A car that has gone also ends the wait, which would otherwise never finish.
        return life.expired() || carLife.expired() ||
               !car->ContainComponent(PlayerCarReachFinishLineHandler::UniqueId());
    });
    co_await stopped;
    // A node left during the wait pays nothing.
    if (life.expired()) {
        co_return;
    }
    co_await EvaluateAndPayAsync();
}

}  // namespace game
