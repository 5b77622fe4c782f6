#pragma once

namespace engine {
class ContentChecker;
}

namespace game {

// Rules for what content names by id or by name, which no single file shows broken: the scene,
// road segments and content containers of each level, the levels the game setting's level
// count makes a pass of, the folder and asset list of each content variant, and the settings
// and crash animations of the cars in the content containers, and the ids of a sound set. A kind of
// content the checked tree holds nothing of (no Scene folder, no Entity/RoadContent folder, ...) is
// taken to be left out of the tree on purpose, and references to it are not checked. Expects the
// game's record and component types to be registered.
void AddContentReferenceRules(engine::ContentChecker& checker);

}  // namespace game
