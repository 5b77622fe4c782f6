#pragma once

namespace engine {
class ContentChecker;
}

namespace game {

// Rules the content checker runs once every file was read, for faults no single file shows:
// a road release distance shorter than what the camera sees behind the car, car tuning values
// outside the range the car code can use (a collision share above 1, a steering divisor of 0),
// and a road content container whose static obstacles and traffic cars close every lane at
// once. Expects the game's record and component types to be registered.
void AddGameContentRules(engine::ContentChecker& checker);

}  // namespace game
