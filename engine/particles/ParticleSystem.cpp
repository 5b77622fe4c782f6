#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Float frame times rarely add up to an exact second; a count this close to the next whole
// particle is taken as reaching it, so 60 frames of 1/60 s at 10 per second emit 10.
constexpr double kCountTolerance = 1e-4;
// A cone at 90 degrees would have an infinite spread.
constexpr float kMaxConeAngle = 89.9f;

struct ShapeSample {
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

ShapeSample SampleShape(const ParticleShapeModule& shape) {
    ShapeSample s;
    if (!shape.enabled) {
        return s;
    }
    switch (shape.shapeType) {
        case ParticleShapeType::Cone: {
            // Directions tilt outwards with the distance from the axis, so the base disc and
            // the spread grow together and a zero radius still sprays the whole cone.
            const Vector2 u = Random::InsideUnitCircle();
            const float spread =
                std::tan(Mathf::Clamp(shape.angle, 0.0f, kMaxConeAngle) * Mathf::Deg2Rad);
            s.position = Vector3(u.x * shape.radius, u.y * shape.radius, 0.0f);
            s.direction = glm::normalize(Vector3(u.x * spread, u.y * spread, 1.0f));
            break;
        }
        case ParticleShapeType::Sphere: {
            const Vector3 d = Random::OnUnitSphere();
            // The cube root spreads births evenly through the ball's volume.
            s.position = d * (shape.radius * std::cbrt(Random::Value()));
            s.direction = d;
            break;
        }
        case ParticleShapeType::Box:
            s.position = Vector3(Random::Range(-0.5f, 0.5f) * shape.boxSize.x,
                                 Random::Range(-0.5f, 0.5f) * shape.boxSize.y,
                                 Random::Range(-0.5f, 0.5f) * shape.boxSize.z);
            break;
    }
    return s;
}

}  // namespace

template <typename Call>
void ParticleSystem::ForEachSystem(bool withChildren, Call call) {
    call(*this);
    if (!withChildren) {
        return;
    }
    // Walked in place: an effect played every few frames must not build a list each time.
    GetGameObject().ForEachComponentInChildren<ParticleSystem>(
        [this, &call](ParticleSystem& system) {
            if (&system != this) {
                call(system);
            }
        },
        true);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) {
        s.paused_ = false;
        if (!s.playing_) {
            s.BeginCycle();
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior stopBehavior) {
    ForEachSystem(withChildren, [stopBehavior](ParticleSystem& s) {
        s.playing_ = false;
        s.emitting_ = false;
        s.paused_ = false;
        if (stopBehavior == ParticleStopBehavior::StopEmittingAndClear) {
            s.particles_.clear();
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.paused_ = true; });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForEachSystem(withChildren, [seconds, restart](ParticleSystem& s) {
        if (restart) {
            s.particles_.clear();
        }
        if (restart || !s.playing_) {
            s.BeginCycle();
        }
        s.Advance(seconds);
        s.paused_ = true;
    });
}

void ParticleSystem::Emit(int count) {
    const Frame frame = CurrentFrame();
    for (int i = 0; i < count && !Full(); ++i) {
        Spawn(0.0f, frame);
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (emitting_ || !particles_.empty()) {
        return true;
    }
    if (!withChildren) {
        return false;
    }
    bool alive = false;
    GetGameObject().ForEachComponentInChildren<ParticleSystem>(
        [this, &alive](const ParticleSystem& s) {
            alive = alive || (&s != this && (s.emitting_ || !s.particles_.empty()));
        },
        true);
    return alive;
}

Matrix4x4 ParticleSystem::SimulationToWorld() const {
    if (settings_.main.simulationSpace == ParticleSimulationSpace::World) {
        return Matrix4x4(1.0f);
    }
    const Transform& t = GetTransform();
    return glm::translate(Matrix4x4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (settings_.main.simulationSpace == ParticleSimulationSpace::World) {
        return particle.position;
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * particle.position;
}

void ParticleSystem::OnEnable() {
    if (settings_.main.playOnAwake && !playing_) {
        Play(false);
    }
}

void ParticleSystem::Update() {
    if (paused_) {
        return;
    }
    Advance(settings_.main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleSystem::ReserveParticles() {
    particles_.reserve(static_cast<std::size_t>(std::max(0, settings_.main.maxParticles)));
}

void ParticleSystem::BeginCycle() {
    // Normally reserved when the settings were read; this covers systems set up in code.
    ReserveParticles();
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0.0;
    delay_ = std::max(0.0f, settings_.main.startDelay.Pick());
    rateAccumulator_ = 0.0;
}

void ParticleSystem::Advance(float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return;
    }
    const Frame frame = CurrentFrame();
    // Old particles move first, so the ones born in this step are not aged twice.
    AgeParticles(deltaTime, frame);
    if (emitting_) {
        EmitOverStep(deltaTime, frame);
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

ParticleSystem::Frame ParticleSystem::CurrentFrame() const {
    Frame frame;
    const Transform& t = GetTransform();
    frame.origin = t.Position();
    frame.rotation = t.Rotation();
    const Vector3 worldGravity(0.0f, -kGravity * settings_.main.gravityModifier, 0.0f);
    frame.gravity = settings_.main.simulationSpace == ParticleSimulationSpace::World
                        ? worldGravity
                        : glm::inverse(frame.rotation) * worldGravity;
    return frame;
}

void ParticleSystem::AgeParticles(float deltaTime, const Frame& frame) {
    for (Particle& p : particles_) {
        p.remainingLifetime -= deltaTime;
        if (p.remainingLifetime > 0.0f) {
            Integrate(p, deltaTime, frame);
            ApplyOverLifetime(p);
        }
    }
    // Order-keeping removal: the renderer sees particles oldest first, frame after frame.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

void ParticleSystem::EmitOverStep(float deltaTime, const Frame& frame) {
    // Times below are emission time: seconds since the start delay ended.
    const double stepStart = elapsed_ - delay_;
    elapsed_ += deltaTime;
    const double stepEnd = elapsed_ - delay_;
    if (stepEnd <= 0.0) {
        return;
    }
    const ParticleMainModule& main = settings_.main;
    const double duration = std::max(main.duration, kMinDuration);
    double from = std::max(stepStart, 0.0);
    double to = stepEnd;
    if (!main.looping && to >= duration) {
        to = duration;
        emitting_ = false;
    }
    const ParticleEmissionModule& emission = settings_.emission;
    if (!emission.enabled || to <= from) {
        return;
    }
    // Anything born longer ago than the longest lifetime is dead by the end of the step, so
    // a long Simulate does not churn through births nobody will see.
    const double horizon = std::max(main.startLifetime.min, main.startLifetime.max);
    if (to - from > horizon) {
        from = to - horizon;
        rateAccumulator_ = 0.0;
    }

    if (emission.rateOverTime > 0.0f) {
        const double rate = emission.rateOverTime;
        rateAccumulator_ += rate * (to - from);
        const auto count = static_cast<long long>(std::floor(rateAccumulator_ + kCountTolerance));
        // The i-th particle owed was due (accumulator - i) / rate seconds before `to`.
        for (long long i = 1; i <= count && !Full(); ++i) {
            const double born = to - (rateAccumulator_ - static_cast<double>(i)) / rate;
            Spawn(static_cast<float>(std::max(0.0, stepEnd - born)), frame);
        }
        rateAccumulator_ -= static_cast<double>(count);
    }
    for (const ParticleBurst& burst : emission.bursts) {
        EmitBurst(burst, from, to, stepEnd, duration, frame);
    }
}

void ParticleSystem::EmitBurst(const ParticleBurst& burst, double from, double to, double stepEnd,
                               double duration, const Frame& frame) {
    if (burst.count <= 0) {
        return;
    }
    const bool repeating = burst.interval > 0.0f;
    int repeats = burst.cycles > 0 ? burst.cycles : std::numeric_limits<int>::max();
    int perRepeat = burst.count;
    if (!repeating) {
        // Repeats with no time between them all land at once.
        perRepeat = burst.count * (burst.cycles > 0 ? burst.cycles : 1);
        repeats = 1;
    }
    const bool looping = settings_.main.looping;
    const auto firstCycle = looping ? static_cast<long long>(std::floor(from / duration)) : 0;
    const auto lastCycle = looping ? static_cast<long long>(std::floor(to / duration)) : 0;
    for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        const double cycleStart = static_cast<double>(cycle) * duration;
        const double cycleEnd = cycleStart + duration;
        const double first = cycleStart + std::max(0.0f, burst.time);
        long long k = 0;
        if (repeating && from > first) {
            k = static_cast<long long>(std::ceil((from - first) / burst.interval));
        }
        for (; k < repeats; ++k) {
            const double at = first + static_cast<double>(k) * burst.interval;
            if (at >= cycleEnd || at >= to) {
                break;
            }
            if (at < from) {
                continue;
            }
            for (int n = 0; n < perRepeat && !Full(); ++n) {
                Spawn(static_cast<float>(stepEnd - at), frame);
            }
        }
    }
}

bool ParticleSystem::Full() const {
    return static_cast<int>(particles_.size()) >= std::max(0, settings_.main.maxParticles);
}

void ParticleSystem::Spawn(float age, const Frame& frame) {
    if (Full()) {
        return;
    }
    const ParticleMainModule& main = settings_.main;
    Particle p;
    // The draw order is fixed, so a seeded run repeats particle for particle.
    p.startLifetime = main.startLifetime.Pick();
    const float speed = main.startSpeed.Pick();
    p.startSize = main.startSize.Pick();
    p.rotation = main.startRotation.Pick();
    p.startColor = main.startColor.Pick();
    if (settings_.rotationOverLifetime.enabled) {
        p.angularVelocity = settings_.rotationOverLifetime.angularVelocity.Pick();
    }
    const ShapeSample shape = SampleShape(settings_.shape);
    if (p.startLifetime <= age) {
        // Born and gone within the same step.
        return;
    }
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        p.position = frame.origin + frame.rotation * shape.position;
        p.velocity = frame.rotation * shape.direction * speed;
    } else {
        p.position = shape.position;
        p.velocity = shape.direction * speed;
    }
    p.remainingLifetime = p.startLifetime - age;
    Integrate(p, age, frame);
    ApplyOverLifetime(p);
    particles_.push_back(p);
}

void ParticleSystem::Integrate(Particle& particle, float deltaTime, const Frame& frame) const {
    // Exact for constant gravity, so the path does not depend on the frame rate.
    particle.position +=
        particle.velocity * deltaTime + frame.gravity * (0.5f * deltaTime * deltaTime);
    particle.velocity += frame.gravity * deltaTime;
    particle.rotation += particle.angularVelocity * deltaTime;
}

void ParticleSystem::ApplyOverLifetime(Particle& particle) const {
    const float age = particle.NormalizedAge();
    particle.size = particle.startSize;
    if (settings_.sizeOverLifetime.enabled) {
        particle.size *= settings_.sizeOverLifetime.size.Evaluate(age);
    }
    particle.color = particle.startColor;
    if (settings_.colorOverLifetime.enabled) {
        particle.color = particle.color * settings_.colorOverLifetime.color.Evaluate(age);
    }
}

}  // namespace engine
