#pragma once

#include "game/core/procedure/ProcedureNodeBase.h"

namespace game {

// Base of the two racing nodes: while one of them runs, the level counts as started.
class LevelRacingBaseNode : public ProcedureNodeBase {};

}  // namespace game
