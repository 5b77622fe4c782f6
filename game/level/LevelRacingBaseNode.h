#pragma once

#include "framework/event/GameEventArgs.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// Base of the two racing nodes: while one of them runs, the level counts as started. The
// player's first touch of the race ends the slow motion of the waiting start and starts the
// race clock, and the car indicator screen's clock with it.
class LevelRacingBaseNode : public ProcedureNodeBase {
public:
    ~LevelRacingBaseNode() override;

    void OnEnter() override;
    void OnExit() override;
    bool IsRacingNode() const override { return true; }

    bool FirstTouchHandled() const { return firstTouchHandled_; }

protected:
    void OnPlayerTouchDown(void* sender, framework::GameEventArgs& e);

private:
    void Subscribe(bool subscribe);

    bool subscribed_ = false;
    bool firstTouchHandled_ = false;
};

}  // namespace game
