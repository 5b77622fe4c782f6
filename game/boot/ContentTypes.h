#pragma once

namespace engine {
class ContentChecker;
}

namespace game {

// Registers every settings record the game's content may declare with the engine's
// RecordRegistry, under its class name ("GameSetting", "RoadSetting", ...), and every
// component type content may hold. Safe to call again. The bootstrap calls it once before
// anything loads; tools and tests that load content without the bootstrap call it themselves.
void RegisterGameRecordTypes();

// Everything the content checker must know to read the game's content the way the game does,
// and the game's rules across files (AddGameContentRules, AddContentReferenceRules).
void RegisterGameContentTypes(engine::ContentChecker& checker);

}  // namespace game
