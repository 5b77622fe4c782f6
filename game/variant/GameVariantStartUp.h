#pragma once

#include "engine/async/Task.h"

namespace game {

// The start-up step that decides the player's content variant, before any other asset path
// is resolved: loads GameVariantSetting from its fixed path, lets it choose through the save
// data (so GameDataSystem must exist when there are variant configs), creates the
// GameVariantSystem and, for a variant, loads its asset list. Throws GameLogicException
// "无法载入" + path when the setting or the variant's asset list cannot be loaded.
engine::Task<void> GameVariantLoadAsync();

}  // namespace game
