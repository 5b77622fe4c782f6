#pragma once

#include <cstdint>

namespace game {

// The physics layers of the game's objects. Templates name these numbers in their "layer"
// keys, so a number once shipped must never change.
struct GameLayer {
    static constexpr int Default = 0;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int PlayerCar = 6;
    static constexpr int Road = 7;
    static constexpr int StaticRoadObstacle = 8;
    static constexpr int FinishLine = 9;
    static constexpr int DynamicRoadObstacle = 10;
    // A dynamic obstacle moves here once a car hits it, so the cars' probes meet it only once.
    static constexpr int DestroyDynamicRoadObstacle = 11;
    static constexpr int AccelerationArea = 12;
    static constexpr int EnemyCar = 13;
    // Traffic cars and racing opponents share it.
    static constexpr int NpcCar = 14;
};

// Query masks of the layers above: bit n stands for layer n.
constexpr std::uint32_t LayerBit(int layer) {
    return std::uint32_t{1} << layer;
}

struct GameLayerMask {
    static constexpr std::uint32_t Of(int layer) { return LayerBit(layer); }

    static constexpr std::uint32_t Default = LayerBit(GameLayer::Default);
    static constexpr std::uint32_t Water = LayerBit(GameLayer::Water);
    static constexpr std::uint32_t UI = LayerBit(GameLayer::UI);
    static constexpr std::uint32_t PlayerCar = LayerBit(GameLayer::PlayerCar);
    static constexpr std::uint32_t Road = LayerBit(GameLayer::Road);
    static constexpr std::uint32_t StaticRoadObstacle = LayerBit(GameLayer::StaticRoadObstacle);
    static constexpr std::uint32_t FinishLine = LayerBit(GameLayer::FinishLine);
    static constexpr std::uint32_t DynamicRoadObstacle = LayerBit(GameLayer::DynamicRoadObstacle);
    static constexpr std::uint32_t DestroyDynamicRoadObstacle =
        LayerBit(GameLayer::DestroyDynamicRoadObstacle);
    static constexpr std::uint32_t AccelerationArea = LayerBit(GameLayer::AccelerationArea);
    static constexpr std::uint32_t EnemyCar = LayerBit(GameLayer::EnemyCar);
    static constexpr std::uint32_t NpcCar = LayerBit(GameLayer::NpcCar);
    // Every car the player's probes can hit.
    static constexpr std::uint32_t EnemyOrNpcCar = EnemyCar | NpcCar;
};

}  // namespace game
