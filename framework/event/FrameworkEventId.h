#pragma once

namespace framework {

// Ids of the framework's own events (entities, UI forms, scenes). The framework cannot draw
// from the game's id generator, so its ids count down from -1 and never meet the game's,
// which count up from 0. Each event class takes one on first use.
int NextFrameworkEventId();

}  // namespace framework
