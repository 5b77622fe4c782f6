#pragma once

#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/particles/Gradient.h"

// The authored description of a particle effect. Every field is plain public data, so the
// asset layer can bind them by name from content; the defaults are what a new effect starts
// with before content overrides them.
namespace engine {

// A value picked uniformly between min and max (both included) each time a particle is born.
// Equal bounds make it a constant and draw nothing from the random sequence.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;

    constexpr MinMaxFloat() = default;
    // Implicit, so a constant field reads as a plain number.
    constexpr MinMaxFloat(float value) : min(value), max(value) {}
    constexpr MinMaxFloat(float min, float max) : min(min), max(max) {}

    float Pick() const;
};

// A colour picked between min and max by one random blend factor, so a particle's channels
// stay in step; equal bounds draw nothing.
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();

    constexpr MinMaxColor() = default;
    // Implicit, so a constant field reads as a plain colour.
    constexpr MinMaxColor(const Color& value) : min(value), max(value) {}
    constexpr MinMaxColor(const Color& min, const Color& max) : min(min), max(max) {}

    Color Pick() const;
};

enum class ParticleSimulationSpace {
    Local,  // particles live in the emitter's frame and follow it when it moves
    World,  // particles are left where they were born
};

enum class ParticleStopBehavior {
    StopEmitting,          // live particles finish their lives
    StopEmittingAndClear,  // live particles vanish at once
};

enum class ParticleShapeType { Cone, Sphere, Box };

struct ParticleMainModule {
    // Length of one emission cycle in seconds.
    float duration = 5.0f;
    // A looping effect starts a new cycle at the end of each one until it is stopped.
    bool looping = true;
    // Seconds between Play and the start of emission; picked once per Play.
    MinMaxFloat startDelay = 0.0f;
    MinMaxFloat startLifetime = 5.0f;
    // Units per second along the shape's emission direction.
    MinMaxFloat startSpeed = 5.0f;
    // Edge length of the particle's quad in world units.
    MinMaxFloat startSize = 1.0f;
    // Degrees about the axis the particle faces the camera along.
    MinMaxFloat startRotation = 0.0f;
    MinMaxColor startColor = Color::White();
    // Multiple of standard gravity pulling particles down the world's -Y.
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Particles born while this many are alive are dropped.
    int maxParticles = 1000;
    // Starts playing whenever the object becomes active, unless already playing.
    bool playOnAwake = true;
    // Advance with the real frame time, so the effect keeps going in slow motion and pauses.
    bool useUnscaledTime = false;
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times every
// `interval` seconds; cycles <= 0 repeats until the cycle ends. Repeats that would fall at or
// after the end of the cycle are not fired.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float interval = 0.01f;
};

struct ParticleEmissionModule {
    bool enabled = true;
    // Particles per second, spread evenly over time.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
};

// Where particles are born and which way they fly, in the emitter's frame (+Z is the cone's
// axis and the box's emission direction).
struct ParticleShapeModule {
    // Disabled, every particle starts at the emitter's origin flying along +Z.
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    // Cone: half-angle in degrees between the axis and the outermost direction (below 90).
    float angle = 25.0f;
    // Cone: radius of the base disc; sphere: radius of the ball.
    float radius = 1.0f;
    // Box: full edge lengths, centred on the emitter.
    Vector3 boxSize{1.0f, 1.0f, 1.0f};
};

// Tints the start colour by the gradient at the particle's normalised age.
struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Gradient color = Gradient::TwoColors(Color::White(), Color::White());
};

// Scales the start size by the curve at the particle's normalised age.
struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    AnimationCurve size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
};

// Spins particles at a speed picked per particle.
struct ParticleRotationOverLifetimeModule {
    bool enabled = false;
    // Degrees per second.
    MinMaxFloat angularVelocity = 45.0f;
};

// What the renderer needs beyond the particles themselves.
struct ParticleRendererModule {
    // Asset path of the material; empty draws the renderer's default particle material.
    std::string material;
    // Multiplied into every particle's colour.
    Color tint = Color::White();
    // Higher orders draw later, on top.
    int sortingOrder = 0;
};

struct ParticleSystemSettings {
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleRotationOverLifetimeModule rotationOverLifetime;
    ParticleRendererModule renderer;
};

}  // namespace engine
