#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/async/Task.h"
#include "framework/event/GameEventArgs.h"
#include "game/level/LevelRacingBaseNode.h"
#include "game/procedure/ProcedureGraphAttributes.h"

namespace game {

class EnemyCarEntity;

// A chase, until the last enemy car has crashed. Every crash is passed on to the crash camera
// as OnEnemyCarCrashedDetailEventArgs; the last one stops the race clock, closes the car
// indicator screen and leaves for the evaluation, whose node is running by the time the camera
// hears of the last crash. At its start the indicator screen focuses the nearest enemy car.
class ChaseLevelRacingNode : public LevelRacingBaseNode {
public:
    static constexpr std::int32_t kNodeId = 9;

    ChaseLevelRacingNode() { id = kNodeId; }
    ~ChaseLevelRacingNode() override;

    // Takes the level's enemy cars (a target car of another kind is "无法获得目标车辆") and
    // listens for their crashes and for the time-stop tip.
    void OnEnter() override;
    void OnExit() override;

    const std::vector<EnemyCarEntity*>& EnemyCars() const { return enemyCars; }
    // One entry per crash event, in arrival order.
    const std::vector<EnemyCarEntity*>& CrashedEnemyCars() const { return crashedEnemyCars; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

private:
    void OnEnemyCarCrashed(void* sender, framework::GameEventArgs& e);
    // The game stands for the tip screen; time runs again once the player has closed it.
    void OnEnemyCarTimeStopTip(void* sender, framework::GameEventArgs& e);
    // Touches nothing of the node, which may be gone by the time the player closes the tip.
    static engine::Task<void> ShowTimeStopTipAsync();
    void SubscribeChase(bool subscribe);

    std::vector<EnemyCarEntity*> enemyCars;
    std::vector<EnemyCarEntity*> crashedEnemyCars;
    bool chaseSubscribed_ = false;
};

}  // namespace game
