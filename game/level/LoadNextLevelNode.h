#pragma once

#include <cstdint>
#include <span>

#include "engine/async/Task.h"
#include "game/procedure/ProcedureGraphAttributes.h"
#include "game/procedure/ProcedureNodeBase.h"

namespace game {

class LoadingForm;

// Advances the level counters and loads the next level behind the loading screen. Unlike the
// first load it reuses the content setting and scene systems, which the unload left in
// place, and reports the load time before its last fade.
class LoadNextLevelNode : public ProcedureNodeBase {
public:
    static constexpr std::int32_t kNodeId = 6;
    // Every fade and every move of the loading bar takes this long, real seconds.
    static constexpr float kFadeSeconds = 0.3f;

    LoadNextLevelNode() { id = kNodeId; }

    static const ProcedureGraphNodeAttribute& GraphNode();
    static std::span<const NodeFlowOutPortAttribute> FlowOutPorts();

    void OnEnter() override;
    void OnExit() override;

    // The whole routine. An error in a step ends it and goes to the unobserved-error handler
    // of the fire-and-forget task; nothing is retried.
    engine::Task<void> LoadNextLevelAsync();
    // The settings record of the new content level, its scene, then the level itself, moving
    // the open loading screen to 10, 20 and on to 100.
    engine::Task<void> LoadLevelContentAsync();

private:
    LoadingForm* loadingForm_ = nullptr;
};

}  // namespace game
