#pragma once

#include <optional>

namespace engine {
class GameObject;
}

namespace game {

// Builds the start scene as the game expects to find it: the framework's services and the one
// long-lived object that carries the hub, the system registry, the procedure runner and the
// framework runner. They live in the start scene, so every level scene change leaves them be.
class GameBootstrap {
public:
    // Registers the services and creates the object, and has a game failure (GameFailure) put
    // up the error screen; returns the object.
    static engine::GameObject* CreateStartScene();
    // Enters the framework's launch state, which starts the game-flow graph at its entrance.
    static void Launch();

    // A quality level the start-up applies (and so saves) instead of the saved one, and that
    // then holds for the run whatever the frame rate. Set it before Launch; empty lets the
    // saved level and the frame rate decide.
    static void SetForcedQualityLevel(std::optional<int> level) { forcedQualityLevel_ = level; }
    static std::optional<int> ForcedQualityLevel() { return forcedQualityLevel_; }
    // How many quality levels the shipped quality settings configure, read from the file now.
    // Throws engine::AssetError when the settings cannot be read.
    static int QualityLevelCount();

private:
    GameBootstrap() = delete;

    static inline std::optional<int> forcedQualityLevel_;
};

}  // namespace game
