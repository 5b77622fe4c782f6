/*
 * Delays the shared evaluation until the crash camera is done. EvaluateAsync, started by the base
 * class on entry, finds the crash behaviour on the level camera and polls it; when it reports the
 * last crash as shown, the task stops time, closes the car indicator screen and hands over to
 * EvaluateAndPayAsync, which also leaves the node.
 */
#include "game/level/ChaseLevelEvaluationNode.h"

#include "engine/async/AsyncScheduler.h"
#include "engine/core/Time.h"
#include "game/camera/CameraEnemyCarCrashedUpdater.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/camera/LevelCameraSystem.h"
#include "game/kernel/GameLogicException.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIUtility.h"

namespace game {

const ProcedureGraphNodeAttribute& ChaseLevelEvaluationNode::GraphNode() {
    static constexpr ProcedureGraphNodeAttribute attribute{"追击关卡结算", "追击关卡/追击关卡结算",
                                                           "", true, false};
    return attribute;
}

std::span<const NodeFlowOutPortAttribute> ChaseLevelEvaluationNode::FlowOutPorts() {
    static constexpr NodeFlowOutPortAttribute ports[] = {
        {0, "结算完成", ""},
    };
    return ports;
}

engine::Task<void> ChaseLevelEvaluationNode::EvaluateAsync() {
    const LifeToken::Watcher life = Life();
    const LevelCameraSystem* cameras = LevelCameraSystem::Get();
    LevelCameraEntity* camera = cameras != nullptr ? cameras->CurrentCamera() : nullptr;
    auto* crash = camera != nullptr ? camera->GetComponent<CameraEnemyCarCrashedUpdater>(
                                          CameraEnemyCarCrashedUpdater::UniqueId())
                                    : nullptr;
    // A missing system, camera or behaviour all arrive here as null. Failing now matters because
    // the wait below could never end without the behaviour.
    if (crash == nullptr) {
        throw GameLogicException("关卡相机没有CameraEnemyCarCrashedUpdater,无法结算追击关卡");
    }
    const LifeToken::Watcher cameraLife = camera->Life();
    engine::WaitUntilAwaitable shown([camera, cameraLife, life] {
        // Ends the wait once the node is gone; otherwise the condition could be polled forever
        // with nobody left to evaluate.
        if (life.expired()) {
            return true;
        }
        // A camera or behaviour gone meanwhile never shows the crash: the node waits on.
        const auto* behaviour = cameraLife.expired()
                                    ? nullptr
                                    : camera->GetComponent<CameraEnemyCarCrashedUpdater>(
                                          CameraEnemyCarCrashedUpdater::UniqueId());
        return behaviour != nullptr && behaviour->IsCrashLastEnemyCarComplete();
    });
    co_await shown;
    if (life.expired()) {
        co_return;
    }
    // Comes after the life check, so a node already left cannot stop time for whatever runs next.
    engine::Time::SetTimeScale(0.0f);
    UIUtility::CloseForm(UIFormType::CarIndicatorForm());
    co_await EvaluateAndPayAsync();
}

}  // namespace game
