#pragma once

namespace engine {
class ContentChecker;
}

namespace game {

// Rules the content checker runs once every file was read, for faults no single file shows:
// a road release distance shorter than what the camera sees behind the car, car tuning values
// outside the range the car code can use (a collision share above 1, a steering divisor of 0,
// a speed of 0), a road content container whose static obstacles and traffic cars close every
// lane at once, a level of the first pass with fewer hints than its tutorial shows, and a
// level that cannot end (a chase without enemy cars, a race whose road content does not end
// with a finish line). Expects the game's record and component types to be registered.
void AddGameContentRules(engine::ContentChecker& checker);

}  // namespace game
