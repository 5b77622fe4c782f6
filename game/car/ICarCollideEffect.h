#pragma once

namespace engine {
class ParticleSystem;
}

namespace game {

// A car that shows a particle burst where it collides.
class ICarCollideEffect {
public:
    virtual ~ICarCollideEffect() = default;

    // The burst, moved to each contact point and played there; null when the car has none.
    virtual engine::ParticleSystem* CollideFx() const = 0;

protected:
    ICarCollideEffect() = default;
    ICarCollideEffect(const ICarCollideEffect&) = default;
    ICarCollideEffect& operator=(const ICarCollideEffect&) = default;
};

}  // namespace game
