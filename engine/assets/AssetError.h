#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A content problem: a bad asset path, a missing or unreadable file, or a value of the wrong
// shape. The message starts with the asset path (and the JSON path when there is one), e.g.
// "Assets/Game/Car/Player.prefab: /children/0/components/1/speed: expected a number".
class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
