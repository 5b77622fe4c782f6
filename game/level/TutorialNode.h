#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

// Shows the hint pop-ups of the first pass through the levels, one after another, each until
// the player taps it away: the level's tip, or on the obstacle level the obstacle introduction
// before the tip, or on the race level the racing introduction. Reports the tutorial steps of
// the guide levels. Later passes go straight on.
class TutorialNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 8;

    TutorialNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    void OnEnter() override;

    // The save data's ever-growing level counter when the node was entered.
    int Level() const { return level_; }
    // A pop-up is open and waits for the player's tap.
    bool WaitsForTap() const { return waitingForTap_; }

private:
    // Without the save data or the game settings the sequence fails and the flow stops here.
    engine::Task<void> RunAsync();
    // Opens the pop-up and waits until it has closed again. A level whose content holds no
    // hint for it skips the pop-up with a warning: a content mistake must not stop the game.
    engine::Task<void> ShowPopupAsync(int formType);
    // One report per entry of the guide levels that equals this level, or a single one when
    // once is set.
    void ReportStep(int step, bool once = false) const;

    int level_ = 0;
    bool waitingForTap_ = false;
};

}  // namespace game
