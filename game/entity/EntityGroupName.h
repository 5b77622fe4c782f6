#pragma once

#include <array>

#include "framework/entity/EntityComponent.h"

namespace game {

// The entity groups of the game.
struct EntityGroupName {
    static constexpr const char* Car = "Car";
    static constexpr const char* Road = "Road";
    static constexpr const char* Camera = "Camera";
    static constexpr const char* RoadContent = "RoadContent";
};

// Pool settings of one group: a level holds about this many of each at once, so hidden
// instances up to the capacity are kept for the next level.
struct EntityGroupSetting {
    const char* name;
    float instanceAutoReleaseInterval;
    int instanceCapacity;
    float instanceExpireTime;
    int priority;
};

inline constexpr std::array<EntityGroupSetting, 4> kEntityGroupSettings{{
    {EntityGroupName::Car, 10.0f, 10, 60.0f, 0},
    {EntityGroupName::Road, 10.0f, 30, 60.0f, 0},
    {EntityGroupName::Camera, 10.0f, 1, 60.0f, 0},
    {EntityGroupName::RoadContent, 10.0f, 20, 60.0f, 0},
}};

// Start-up adds the groups before anything is shown; a group that exists already is kept.
inline void AddEntityGroups(framework::EntityComponent& entityComponent) {
    for (const EntityGroupSetting& setting : kEntityGroupSettings) {
        entityComponent.AddEntityGroup(setting.name, setting.instanceAutoReleaseInterval,
                                       setting.instanceCapacity, setting.instanceExpireTime,
                                       setting.priority);
    }
}

}  // namespace game
