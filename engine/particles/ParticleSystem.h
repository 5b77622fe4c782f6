#pragma once

#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/particles/ParticleSystemSettings.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// One live particle, as the renderer draws it: a camera-facing quad of `size` at `position`,
// turned by `rotation` and filled with `color`.
struct Particle {
    // In the system's simulation space: world coordinates, or the emitter's frame for Local
    // (see ParticleSystem::SimulationToWorld).
    Vector3 position{0.0f};
    // Units per second, in the same space as position.
    Vector3 velocity{0.0f};
    // Degrees about the view axis.
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    float startSize = 1.0f;
    // Current edge length, start size times the size-over-lifetime factor.
    float size = 1.0f;
    Color startColor = Color::White();
    // Current colour, start colour times the colour-over-lifetime gradient.
    Color color = Color::White();
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;

    // 0 at birth, 1 at death.
    float NormalizedAge() const {
        return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
    }
};

// A particle effect: emits by rate and by bursts over a cycle of `duration` seconds, moves its
// particles each frame (speed, gravity, spin) and colours and sizes them over their lives.
// Emission times are tracked exactly, and a particle born part-way through a frame is aged by
// the rest of that frame, so the result depends on the total time run and hardly at all on
// how it was cut into frames. Random picks come from the shared Random, so a seeded run
// repeats.
//
// States: stopped (nothing to do), playing (emitting, or a one-shot whose cycle ended but
// whose particles still live), stopping (Stop was called, particles finish) and paused
// (frozen, particles kept). "With children" means this system and every particle system
// below its object, inactive ones included, so a whole effect prefab answers one call.
class ParticleSystem : public Behaviour {
public:
    // After gameplay's Update, so an effect moved and played this frame emits this frame.
    static constexpr int kExecutionOrder = 100;
    // Standard gravity that gravityModifier scales.
    static constexpr float kGravity = 9.81f;
    // Shorter cycles would make a looping effect spin through cycles for nothing.
    static constexpr float kMinDuration = 0.05f;

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSystemSettings settings) : settings_(std::move(settings)) {
        ReserveParticles();
    }

    int ExecutionOrder() const override { return kExecutionOrder; }

    // Changes apply to what is emitted and simulated from then on; particles already alive
    // keep their start values (and their space, should the simulation space change).
    ParticleSystemSettings& Settings() { return settings_; }
    const ParticleSystemSettings& Settings() const { return settings_; }
    ParticleMainModule& Main() { return settings_.main; }
    const ParticleMainModule& Main() const { return settings_.main; }
    ParticleEmissionModule& Emission() { return settings_.emission; }
    const ParticleEmissionModule& Emission() const { return settings_.emission; }
    ParticleShapeModule& Shape() { return settings_.shape; }
    const ParticleShapeModule& Shape() const { return settings_.shape; }
    ParticleColorOverLifetimeModule& ColorOverLifetime() { return settings_.colorOverLifetime; }
    const ParticleColorOverLifetimeModule& ColorOverLifetime() const {
        return settings_.colorOverLifetime;
    }
    ParticleSizeOverLifetimeModule& SizeOverLifetime() { return settings_.sizeOverLifetime; }
    const ParticleSizeOverLifetimeModule& SizeOverLifetime() const {
        return settings_.sizeOverLifetime;
    }
    ParticleRotationOverLifetimeModule& RotationOverLifetime() {
        return settings_.rotationOverLifetime;
    }
    const ParticleRotationOverLifetimeModule& RotationOverLifetime() const {
        return settings_.rotationOverLifetime;
    }
    ParticleRendererModule& Renderer() { return settings_.renderer; }
    const ParticleRendererModule& Renderer() const { return settings_.renderer; }

    // Resumes a paused system; otherwise starts a new cycle unless one is already running.
    // Particles left from an earlier cycle live on.
    void Play(bool withChildren = true);
    // Ends emission; live particles finish (and a paused system resumes so that they can) or,
    // with StopEmittingAndClear, vanish.
    void Stop(bool withChildren = true,
              ParticleStopBehavior stopBehavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle; emission carries on as it was.
    void Clear(bool withChildren = true);
    // Freezes emission and particles until Play.
    void Pause(bool withChildren = true);
    // Fast-forwards by seconds in one exact step and leaves the system paused; Play resumes
    // it. restart clears the particles and starts a new cycle first; a system that is not
    // playing starts one either way.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    // Emits count particles now, whether or not the system is playing; they live their lives
    // like any other.
    void Emit(int count);

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsEmitting() const { return emitting_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // Not playing and no particle left.
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    // True while particles live or more will come (a running cycle, or a looping effect).
    bool IsAlive(bool withChildren = true) const;
    // This system's own live particles, children not included.
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Makes room for Main().maxParticles particles, so emitting never grows the storage during
    // play. Content loading calls it once the settings are read; playing calls it too.
    void ReserveParticles();
    // Particles the storage holds without growing.
    int ParticleCapacity() const { return static_cast<int>(particles_.capacity()); }

    // Oldest first.
    const std::vector<Particle>& Particles() const { return particles_; }
    ParticleSimulationSpace SimulationSpace() const { return settings_.main.simulationSpace; }
    // Maps particle positions to world space: identity for World, the emitter's current
    // position and rotation for Local. The emitter's scale is not applied: sizes and speeds
    // are authored in world units.
    Matrix4x4 SimulationToWorld() const;
    Vector3 WorldPosition(const Particle& particle) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    // The emitter's pose and gravity for one step, in the simulation space.
    struct Frame {
        Vector3 origin{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 gravity{0.0f};
    };

    template <typename Call>
    void ForEachSystem(bool withChildren, Call call);

    void BeginCycle();
    void Advance(float deltaTime);
    Frame CurrentFrame() const;
    void AgeParticles(float deltaTime, const Frame& frame);
    void EmitOverStep(float deltaTime, const Frame& frame);
    void EmitBurst(const ParticleBurst& burst, double from, double to, double stepEnd,
                   double duration, const Frame& frame);
    bool Full() const;
    // Births one particle that has already lived `age` seconds of the current step.
    void Spawn(float age, const Frame& frame);
    void Integrate(Particle& particle, float deltaTime, const Frame& frame) const;
    void ApplyOverLifetime(Particle& particle) const;

    ParticleSystemSettings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    // Seconds since Play, start delay included; double so long loops keep exact burst times.
    double elapsed_ = 0.0;
    float delay_ = 0.0f;
    // Fractional particles owed by the rate over time.
    double rateAccumulator_ = 0.0;
};

}  // namespace engine
