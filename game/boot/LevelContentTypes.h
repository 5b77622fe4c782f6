#pragma once

namespace game {

// The level's record and the road and content component types, by the names content uses.
// Idempotent.
void RegisterLevelContentTypes();

}  // namespace game
