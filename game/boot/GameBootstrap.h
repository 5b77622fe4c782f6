#pragma once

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

private:
    GameBootstrap() = delete;
};

}  // namespace game
