#pragma once

#include <stdexcept>
#include <string>

namespace game {

// Raised where game logic finds a broken precondition; never shown to the player.
class GameLogicException : public std::runtime_error {
public:
    explicit GameLogicException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
