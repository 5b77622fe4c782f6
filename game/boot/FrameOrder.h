#pragma once

#include "framework/core/FrameworkRunner.h"
#include "game/kernel/SystemEntry.h"
#include "game/procedure/GameProcedure.h"

namespace game {

// The per-frame order of the start scene's long-lived objects, all in the engine's Update
// phase (see engine/loop/MainLoop.h for the phases of a frame):
//   1. SystemEntry     - every game system's OnUpdate, in registration order;
//   2. GameProcedure   - the running flow node's OnUpdate;
//   3. FrameworkRunner - the framework services: asset loads deliver their callbacks, the
//                        entity manager updates every shown entity, UI forms update, and last
//                        the event hub dispatches its queue in firing order;
//   then every other behaviour. The hub `Framework` runs the entities' late pass in the
//   LateUpdate phase and their fixed pass in each fixed step.
static_assert(SystemEntry::kExecutionOrder < GameProcedure::kExecutionOrder);
static_assert(GameProcedure::kExecutionOrder < framework::FrameworkRunner::kExecutionOrder);
static_assert(framework::FrameworkRunner::kExecutionOrder < 0, "plain behaviours use order 0");

}  // namespace game
