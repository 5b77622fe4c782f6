#pragma once

#include <optional>

namespace game {

// The platforms whose behaviour the game tells apart.
enum class RuntimePlatform {
    Desktop,
    Android,
    IPhone,
};

// Which platform the game runs on: the build's, unless a test pretends otherwise.
class PlatformUtility {
public:
    static RuntimePlatform Platform();
    static bool IsIPhone() { return Platform() == RuntimePlatform::IPhone; }
    // Runs as if on another platform (tests); nothing goes back to the build's own.
    static void SetPlatformOverride(std::optional<RuntimePlatform> platform);

private:
    PlatformUtility() = delete;
};

}  // namespace game
