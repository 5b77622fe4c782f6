#pragma once

namespace engine {
class ContentChecker;
}

namespace game {

// Registers every settings record the game's content may declare with the engine's
// RecordRegistry, under its class name ("GameSetting", "RoadSetting", ...). Safe to call
// again; the loaders that read records call it first.
void RegisterGameRecordTypes();

// Everything the content checker must know to read the game's content the way the game does.
void RegisterGameContentTypes(engine::ContentChecker& checker);

}  // namespace game
