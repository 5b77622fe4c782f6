#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

class LoadingForm;

// Loads the first level of the session behind the loading screen.
class LevelFirstLoadNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 1;
    // Every fade and every move of the loading bar takes this long.
    static constexpr float kFadeSeconds = 0.3f;

    LevelFirstLoadNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    // 20 at the start of the level assembly, 100 at its end, truncated to a whole percent.
    static int AssemblyProgressPercent(float progress);

    // Starts the load and returns at once. An error in it is reported to GameFailure, and the
    // flow stays here.
    void OnEnter() override;
    void OnExit() override;

    engine::Task<void> LoadAsync();
    engine::Task<void> LoadLevelContentAsync();

private:
    LoadingForm* loadingForm_ = nullptr;
};

}  // namespace game
