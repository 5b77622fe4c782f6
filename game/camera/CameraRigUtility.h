#pragma once

#include <cstdint>

namespace game {

class CameraNormalFollowProperty;
class LevelCameraEntity;
class PlayerCarEntity;

// Lookups the level camera's follow components share.
class CameraRigUtility {
public:
    // The level's player car, or null while there is none.
    static PlayerCarEntity* PlayerCar();
    // True when there is a player car and it holds a component with that id.
    static bool PlayerCarContains(std::int32_t componentId);
    static const CameraNormalFollowProperty& FollowProperty(const LevelCameraEntity& camera);

private:
    CameraRigUtility() = delete;
};

}  // namespace game
