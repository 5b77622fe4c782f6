/*
 * Runs particle systems through real frames and checks their counts, states and particle values. A
 * test builds settings, makes a system on its own object, calls Play, Emit or Simulate, and uses a
 * HeadlessHost to advance the shared main loop. Time, the random generator and the main loop are
 * global, so the fixture resets or shuts them down around every test. Many settings use long
 * lifetimes and no speed or shape, so that the particle count equals the number emitted and
 * positions can be predicted.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/HeadlessHost.h"
#include "engine/loop/MainLoop.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace engine {
namespace {

using engine::testing::VectorsNear;

// 1/64 s adds up exactly in binary, so burst and lifetime boundaries fall on known frames.
constexpr float kExactFrame = 1.0f / 64.0f;

// A still, white, one-shot effect that neither moves its particles nor plays by itself.
ParticleSystemSettings QuietSettings() {
    ParticleSystemSettings s;
    s.main.duration = 1.0f;
    s.main.looping = false;
    // Ten seconds outlasts the frames these tests run on such effects, so a count shows what was
    // emitted unless a test shortens the life.
    s.main.startLifetime = 10.0f;
    s.main.startSpeed = 0.0f;
    s.main.playOnAwake = false;
    s.emission.rateOverTime = 0.0f;
    // With the shape off, particles are born at the emitter's origin and head along its +Z.
    s.shape.enabled = false;
    return s;
}

ParticleSystemSettings BurstSettings(int count, float time = 0.0f) {
    ParticleSystemSettings s = QuietSettings();
    // The fields are time, count, repeats and interval. With a single repeat the interval has no
    // effect.
    s.emission.bursts = {{time, count, 1, 0.01f}};
    return s;
}

ParticleSystemSettings RateSettings(float rate) {
    ParticleSystemSettings s = QuietSettings();
    s.main.looping = true;
    s.main.duration = 5.0f;
    // No particle dies within a test, so the count is the total emitted since Play.
    s.main.startLifetime = 100.0f;
    s.emission.rateOverTime = rate;
    return s;
}

// The pointer is not the caller's to delete: tests destroy the object through GameObject::Destroy
// or leave it to TearDown. An active object is used, so playOnAwake takes effect during this call.
ParticleSystem* MakeSystem(const ParticleSystemSettings& settings, const char* name = "Fx") {
    return GameObject::Create(name)->AddComponent<ParticleSystem>(settings);
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // A fixed seed keeps random draws independent of the tests that ran before.
        Random::InitState(1234);
    }
    void TearDown() override {
        // The main loop is a single instance, so a test must not leave its objects running for the
        // next one.
        MainLoop::Instance().Shutdown();
        Time::Reset();
    }
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountAtItsTimeAndOnlyThen) {
    ParticleSystem* fx = MakeSystem(BurstSettings(7, 0.5f));
    fx->Play();
    HeadlessHost host(kExactFrame);
    // A frame covers the time from its start up to, but not including, its end. Frame 32 ends at
    // exactly 0.5 s, so the burst belongs to frame 33.
    host.RunFrames(32);  // up to 0.5 s, not yet past it
    EXPECT_EQ(fx->ParticleCount(), 0);
    host.RunFrames(1);
    EXPECT_EQ(fx->ParticleCount(), 7);
    // These frames run past the one-second cycle, which does not loop, so the burst must not fire
    // again.
    host.RunFrames(40);
    EXPECT_EQ(fx->ParticleCount(), 7);
}

TEST_F(ParticleSystemTest, BurstRepeatsFollowCyclesAndInterval) {
    struct Case {
        ParticleBurst burst;
        int expected;
    };
    // The cycle lasts one second and its end is excluded: the unlimited burst would be due again
    // at 1.0, but only four repeats of 2 count. In the third row 0.8 and 0.95 fit, while 1.1 does
    // not.
    const Case cases[] = {
        {{0.0f, 3, 4, 0.1f}, 12},   // four repeats inside the cycle
        {{0.0f, 2, 0, 0.25f}, 8},   // unlimited: 0, 0.25, 0.5, 0.75
        {{0.8f, 5, 3, 0.15f}, 10},  // the third repeat would fall after the cycle's end
        {{0.0f, 4, 3, 0.0f}, 12},   // no interval: all repeats at once
        {{1.5f, 9, 1, 0.0f}, 0},    // after the cycle: never fires
    };
    for (const Case& c : cases) {
        ParticleSystemSettings s = QuietSettings();
        s.emission.bursts = {c.burst};
        ParticleSystem* fx = MakeSystem(s);
        fx->Play();
        // Two seconds is twice the cycle but well within the ten-second lifetime, so late or
        // repeated bursts would show in the count.
        HeadlessHost(kExactFrame).RunFrames(128);
        EXPECT_EQ(fx->ParticleCount(), c.expected) << "burst at " << c.burst.time;
        // Removing the object keeps finished cases from being updated during the next one.
        GameObject::Destroy(&fx->GetGameObject());
    }
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsRateTimesElapsedTime) {
    struct Case {
        float rate;
        float frameTime;
        int frames;
        int expected;
    };
    // Only whole particles are born: 59 frames at 10 per second make 9.83, hence 9. The
    // full-second rows need some tolerance for summed rounding, or a total just below 10 would
    // give 9.
    const Case cases[] = {
        {10.0f, 1.0f / 60.0f, 60, 10},
        {10.0f, 1.0f / 60.0f, 59, 9},
        {10.0f, 1.0f / 60.0f, 30, 5},
        {25.0f, 1.0f / 60.0f, 120, 50},
        {7.5f, 1.0f / 60.0f, 120, 15},
        {0.0f, 1.0f / 60.0f, 60, 0},
        // 0.02 is a hair short in binary: fifty of them still make a second's worth.
        {10.0f, 0.02f, 50, 10},
    };
    for (const Case& c : cases) {
        ParticleSystem* fx = MakeSystem(RateSettings(c.rate));
        fx->Play();
        HeadlessHost(c.frameTime).RunFrames(c.frames);
        EXPECT_EQ(fx->ParticleCount(), c.expected)
            << c.rate << " per s, " << c.frames << " frames of " << c.frameTime;
        GameObject::Destroy(&fx->GetGameObject());
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystemSettings s = BurstSettings(5);
    s.main.startLifetime = 1.0f;
    ParticleSystem* fx = MakeSystem(s);
    fx->Play();
    HeadlessHost host(0.25f);
    // The first frame already ages the burst, so three frames of 0.25 s leave 0.25 s of the
    // one-second life.
    host.RunFrames(3);
    EXPECT_EQ(fx->ParticleCount(), 5);
    EXPECT_FLOAT_EQ(fx->Particles().front().remainingLifetime, 0.25f);
    // The lifetime reaches exactly 0, which counts as dead. The one-second cycle ends on the same
    // frame, so the system also stops by itself.
    host.RunFrames(1);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsStopped());
}

TEST_F(ParticleSystemTest, ColourAndSizeOverLifetimeAtHalfLife) {
    ParticleSystemSettings s = BurstSettings(1);
    s.main.startLifetime = 2.0f;
    s.main.startSize = 3.0f;
    s.main.startColor = Color(1.0f, 1.0f, 1.0f, 0.8f);
    s.colorOverLifetime.enabled = true;
    s.colorOverLifetime.color =
        Gradient::TwoColors(Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 0.0f, 1.0f, 0.0f));
    s.sizeOverLifetime.enabled = true;
    s.sizeOverLifetime.size = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    ParticleSystem* fx = MakeSystem(s);
    fx->Play();
    HeadlessHost(0.25f).RunFrames(4);  // 1 s of a 2 s life
    ASSERT_EQ(fx->ParticleCount(), 1);
    const Particle& p = fx->Particles().front();
    EXPECT_FLOAT_EQ(p.NormalizedAge(), 0.5f);
    // The curve falls from 1 to 0, so at half life it scales the start size of 3 by 0.5.
    EXPECT_NEAR(p.size, 1.5f, 1e-5f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.g, 0.0f, 1e-5f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.4f, 1e-5f);  // start alpha 0.8 times the gradient's 0.5
    // The start size stays untouched, because the current size is derived from it; scaling the
    // last result again each frame would compound.
    EXPECT_EQ(p.startSize, 3.0f);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndLocalOnesFollowTheEmitter) {
    struct Case {
        ParticleSimulationSpace space;
        Vector3 expectedWorld;
    };
    const Vector3 start(1.0f, 2.0f, 3.0f);
    const Vector3 moved(10.0f, 0.0f, 0.0f);
    // The particle is born at the start position and has no speed, so any later change in its
    // world position comes from the emitter.
    const Case cases[] = {{ParticleSimulationSpace::World, start},
                          {ParticleSimulationSpace::Local, moved}};
    for (const Case& c : cases) {
        ParticleSystemSettings s = BurstSettings(1);
        s.main.simulationSpace = c.space;
        ParticleSystem* fx = MakeSystem(s);
        Transform& t = fx->GetTransform();
        t.SetPosition(start);
        fx->Play();
        HeadlessHost host(kExactFrame);
        // One frame is needed to fire the burst before the emitter moves; otherwise both particles
        // would be born at the new place.
        host.RunFrames(1);
        t.SetPositionAndRotation(moved, Quat::Euler(0.0f, 90.0f, 0.0f));
        host.RunFrames(1);
        ASSERT_EQ(fx->ParticleCount(), 1);
        const Particle& p = fx->Particles().front();
        EXPECT_TRUE(VectorsNear(fx->WorldPosition(p), c.expectedWorld));
        // The matrix must agree with WorldPosition in both spaces. A w of 1 makes the translation
        // count.
        const Vector4 viaMatrix = fx->SimulationToWorld() * Vector4(p.position, 1.0f);
        EXPECT_TRUE(VectorsNear(Vector3(viaMatrix), c.expectedWorld));
        GameObject::Destroy(&fx->GetGameObject());
    }
}

TEST_F(ParticleSystemTest, LocalParticlesKeepTheirOffsetThroughATurn) {
    // The simulation space is left at its default here, and the expected result holds for local
    // particles.
    ParticleSystemSettings s = BurstSettings(1);
    s.main.startSpeed = 2.0f;  // along the emitter's +Z
    ParticleSystem* fx = MakeSystem(s);
    fx->Play();
    HeadlessHost host(0.25f);
    host.RunFrames(2);  // 0.5 s: one unit ahead
    fx->GetTransform().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
    // No frame runs after the turn: the position is worked out from the current transform, which
    // carries the offset of one unit from +Z to +X.
    EXPECT_TRUE(VectorsNear(fx->WorldPosition(fx->Particles().front()), Vector3(1.0f, 0.0f, 0.0f)));
}

TEST_F(ParticleSystemTest, GravityPullsDownTheWorldWhateverTheFrameRateOrSpace) {
    struct Case {
        ParticleSimulationSpace space;
        float frameTime;
        int frames;
    };
    // Each row runs for exactly one second with a different number of steps.
    const Case cases[] = {{ParticleSimulationSpace::World, 0.25f, 4},
                          {ParticleSimulationSpace::World, kExactFrame, 64},
                          {ParticleSimulationSpace::Local, 1.0f / 16.0f, 16}};
    for (const Case& c : cases) {
        ParticleSystemSettings s = BurstSettings(1);
        s.main.simulationSpace = c.space;
        s.main.gravityModifier = 1.0f;
        ParticleSystem* fx = MakeSystem(s);
        // Tipped on its side, so local gravity must be turned into the emitter's frame.
        fx->GetTransform().SetRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
        fx->Play();
        HeadlessHost(c.frameTime).RunFrames(c.frames);
        // The distance is half of gravity times one second squared. With four steps of 0.25 s,
        // moving by the updated velocity would give 0.625 and by the old one 0.375 instead of 0.5,
        // so each step has to include the half-acceleration term.
        const Vector3 fallen(0.0f, -0.5f * ParticleSystem::kGravity, 0.0f);
        EXPECT_TRUE(VectorsNear(fx->WorldPosition(fx->Particles().front()), fallen, 1e-4f))
            << c.frames << " frames";
        GameObject::Destroy(&fx->GetGameObject());
    }
}

// An effect with two nested children, the lower one on an inactive object.
struct Effect {
    ParticleSystem* root;
    ParticleSystem* child;
    ParticleSystem* grandchild;
};

// The systems are linked as a chain, so reaching the last one takes a search through more than the
// direct children.
Effect MakeEffect() {
    Effect e{MakeSystem(RateSettings(20.0f), "Root"), MakeSystem(RateSettings(20.0f), "Child"),
             MakeSystem(RateSettings(20.0f), "Grandchild")};
    e.child->GetTransform().SetParent(&e.root->GetTransform());
    e.grandchild->GetTransform().SetParent(&e.child->GetTransform());
    return e;
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachEveryChildSystem) {
    Effect e = MakeEffect();
    const std::vector<ParticleSystem*> all = {e.root, e.child, e.grandchild};
    // Passing false limits the call to this system. The full Play that follows must then start the
    // children even though the root is already playing.
    e.root->Play(false);
    EXPECT_TRUE(e.root->IsPlaying());
    EXPECT_FALSE(e.child->IsPlaying());

    e.root->Play();
    for (ParticleSystem* fx : all) {
        EXPECT_TRUE(fx->IsPlaying()) << fx->GetGameObject().Name();
    }
    HeadlessHost host;
    host.RunFrames(30);

    // A plain Stop ends emission but keeps the living particles, so the systems are no longer
    // playing yet are still alive.
    e.root->Stop();
    for (ParticleSystem* fx : all) {
        EXPECT_FALSE(fx->IsPlaying()) << fx->GetGameObject().Name();
        EXPECT_TRUE(fx->IsAlive(false)) << fx->GetGameObject().Name();
        EXPECT_GT(fx->ParticleCount(), 0) << fx->GetGameObject().Name();
    }
    const int before = e.grandchild->ParticleCount();
    host.RunFrames(30);
    // With lifetimes of 100 s nothing dies in this span, so a changed count could only come from
    // new particles.
    EXPECT_EQ(e.grandchild->ParticleCount(), before) << "stopped systems emit nothing";

    e.root->Clear(false);
    EXPECT_EQ(e.root->ParticleCount(), 0);
    EXPECT_FALSE(e.root->IsAlive(false));
    // By default IsAlive also asks the children; with false it answers for the root alone.
    EXPECT_TRUE(e.root->IsAlive()) << "the children still have particles";
    e.root->Clear();
    for (ParticleSystem* fx : all) {
        EXPECT_EQ(fx->ParticleCount(), 0) << fx->GetGameObject().Name();
    }
    EXPECT_FALSE(e.root->IsAlive());
}

// Effects are pooled with their objects and played again and again: a replay must find its
// storage ready (never growing past maxParticles) and reach children added since.
TEST_F(ParticleSystemTest, AnEffectStoppedAndPlayedAgainReusesItsStorageAndReachesNewChildren) {
    ParticleSystemSettings s = BurstSettings(30);
    s.main.maxParticles = 40;
    ParticleSystem* root = MakeSystem(s, "Root");
    EXPECT_EQ(root->ParticleCapacity(), 40) << "reserved when made with its settings";
    root->Play();
    HeadlessHost host(kExactFrame);
    host.RunFrames(2);
    EXPECT_EQ(root->ParticleCount(), 30);
    // The particles have to go at once here, or the replay below would add 30 to the 30 still
    // living.
    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(root->IsStopped());
    EXPECT_EQ(root->ParticleCapacity(), 40) << "clearing keeps the storage";

    // Set up in code after it was made (asleep, so it did not play by itself): playing
    // reserves its maximum.
    GameObject* childObject = GameObject::Create("Child");
    // The object must be inactive before the component is added, since a system on an active
    // object may start with settings that have not been replaced yet.
    childObject->SetActive(false);
    ParticleSystem* child = childObject->AddComponent<ParticleSystem>();
    // This replaces the whole settings block, including playOnAwake, so waking the object below
    // does not start it. The maximum is changed afterwards, or it would be overwritten.
    child->Settings() = BurstSettings(10);
    child->Main().maxParticles = 12;
    childObject->SetActive(true);
    childObject->GetTransform().SetParent(&root->GetTransform());
    // Changing the settings reserves nothing by itself, so the capacity stays 0 until Play.
    EXPECT_EQ(child->ParticleCapacity(), 0);
    // The child was attached after the first Play, so a list of children kept from that call would
    // miss it.
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(child->ParticleCapacity(), 12);
    host.RunFrames(2);
    EXPECT_EQ(root->ParticleCount(), 30);
    EXPECT_EQ(child->ParticleCount(), 10);
    // The capacity is still exactly the maximum, which shows that the second run did not grow the
    // storage.
    EXPECT_EQ(root->ParticleCapacity(), 40);
    EXPECT_EQ(child->ParticleCapacity(), 12);
    EXPECT_TRUE(root->IsAlive());
    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->IsAlive());
    EXPECT_TRUE(child->IsStopped());
}

TEST_F(ParticleSystemTest, StopEmittingAndClearEndsTheEffectAtOnceEvenOnInactiveChildren) {
    Effect e = MakeEffect();
    e.root->Play();
    HeadlessHost host;
    host.RunFrames(30);
    // The object is switched off only after it has particles, so the stop below has something to
    // clear on an inactive child.
    e.grandchild->GetGameObject().SetActive(false);
    e.root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    for (ParticleSystem* fx : {e.root, e.child, e.grandchild}) {
        EXPECT_EQ(fx->ParticleCount(), 0) << fx->GetGameObject().Name();
        EXPECT_TRUE(fx->IsStopped()) << fx->GetGameObject().Name();
    }
    EXPECT_FALSE(e.root->IsAlive());
}

TEST_F(ParticleSystemTest, StoppedParticlesLiveOutTheirLives) {
    ParticleSystemSettings s = RateSettings(10.0f);
    s.main.startLifetime = 1.0f;
    ParticleSystem* fx = MakeSystem(s);
    fx->Play();
    HeadlessHost host(kExactFrame);
    // The first particle is born after about 0.1 s, so after one second none has reached the end
    // of its one-second life and the count is the full 10.
    host.RunFrames(64);
    const int alive = fx->ParticleCount();
    EXPECT_EQ(alive, 10);
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_FALSE(fx->IsEmitting());
    EXPECT_TRUE(fx->IsAlive());
    // Half a second later the older ones have expired and the younger ones remain.
    host.RunFrames(32);
    EXPECT_GT(fx->ParticleCount(), 0);
    EXPECT_LT(fx->ParticleCount(), alive);
    // 32 + 33 frames is just over one second since Stop, so even a particle born on the last
    // emitting frame has expired.
    host.RunFrames(33);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleSystemTest, OneShotEffectsEndWhileLoopingOnesStayAlive) {
    for (bool looping : {false, true}) {
        ParticleSystemSettings s = RateSettings(10.0f);
        s.main.looping = looping;
        s.main.duration = 1.0f;
        s.main.startLifetime = 0.5f;
        ParticleSystem* fx = MakeSystem(s);
        fx->Play();
        HeadlessHost host;
        // One second brings the one-shot to the end of its cycle, but its latest particles have up
        // to half a second to live.
        host.RunFrames(60);
        EXPECT_TRUE(fx->IsAlive()) << looping;
        host.RunFrames(120);
        EXPECT_EQ(fx->IsAlive(), looping) << looping;
        EXPECT_EQ(fx->IsPlaying(), looping) << looping;
        // The looping effect settles at rate times lifetime, 10 * 0.5 = 5 particles, as births
        // balance deaths.
        EXPECT_EQ(fx->ParticleCount(), looping ? 5 : 0) << looping;
        GameObject::Destroy(&fx->GetGameObject());
    }
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestartButReplaysOnceFinished) {
    ParticleSystemSettings s = BurstSettings(4);
    s.main.duration = 0.5f;
    s.main.startLifetime = 0.25f;
    ParticleSystem* fx = MakeSystem(s);
    fx->Play();
    HeadlessHost host(kExactFrame);
    host.RunFrames(2);
    // A restart at this point would fire the burst at time 0 again and give 8 particles.
    fx->Play();
    host.RunFrames(2);
    EXPECT_EQ(fx->ParticleCount(), 4);
    // By now 44 frames, about 0.69 s, have passed, beyond both the 0.5 s cycle and the 0.25 s
    // lives, so the next Play starts from the beginning.
    host.RunFrames(40);  // past the cycle and the particles' lives
    EXPECT_FALSE(fx->IsAlive());
    fx->Play();
    host.RunFrames(1);
    EXPECT_EQ(fx->ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, PauseFreezesEverythingAndPlayResumes) {
    ParticleSystem* fx = MakeSystem(RateSettings(10.0f));
    fx->Play();
    HeadlessHost host(kExactFrame);
    // 40 frames make 0.625 s, or 6.25 particles: six are born and a quarter is carried over.
    host.RunFrames(40);
    const int count = fx->ParticleCount();
    const float remaining = fx->Particles().front().remainingLifetime;
    fx->Pause();
    EXPECT_TRUE(fx->IsPaused());
    EXPECT_FALSE(fx->IsPlaying());
    host.RunFrames(64);
    EXPECT_EQ(fx->ParticleCount(), count);
    EXPECT_EQ(fx->Particles().front().remainingLifetime, remaining);
    fx->Play();
    // The carried quarter must survive the pause. Without it these 24 frames would add 3.75, so
    // three particles, and the total would be 9 instead of 10.
    host.RunFrames(24);  // 40 + 24 frames of emission: one second
    EXPECT_EQ(fx->ParticleCount(), 10);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsBurstsRateAndEmit) {
    ParticleSystemSettings s = RateSettings(100.0f);
    s.main.maxParticles = 20;
    // The burst alone exceeds the maximum, and the rate keeps trying to add more on later frames.
    s.emission.bursts = {{0.0f, 50, 1, 0.0f}};
    ParticleSystem* fx = MakeSystem(s);
    fx->Play();
    HeadlessHost().RunFrames(60);
    EXPECT_EQ(fx->ParticleCount(), 20);
    // A direct Emit obeys the same limit and adds nothing when the system is full.
    fx->Emit(5);
    EXPECT_EQ(fx->ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, EmitWorksOnAStoppedSystemAndItsParticlesLive) {
    ParticleSystemSettings s = QuietSettings();
    s.main.startLifetime = 0.5f;
    ParticleSystem* fx = MakeSystem(s);
    // Emit needs no Play: it adds particles at once and leaves the system stopped, so being alive
    // depends on the particles and not only on the play state.
    fx->Emit(3);
    EXPECT_EQ(fx->ParticleCount(), 3);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive());
    // A stopped system still has to age its particles, and 32 frames use up the 0.5 s exactly.
    HeadlessHost(kExactFrame).RunFrames(32);
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesUnlessTheEffectUsesUnscaledTime) {
    for (bool unscaled : {false, true}) {
        ParticleSystemSettings s = RateSettings(10.0f);
        s.main.useUnscaledTime = unscaled;
        ParticleSystem* fx = MakeSystem(s);
        fx->Play();
        // The time scale is global, so it is set back to 1 before the next pass.
        Time::SetTimeScale(0.0f);
        HeadlessHost().RunFrames(60);
        EXPECT_EQ(fx->ParticleCount(), unscaled ? 10 : 0) << unscaled;
        Time::SetTimeScale(1.0f);
        GameObject::Destroy(&fx->GetGameObject());
    }
}

TEST_F(ParticleSystemTest, StartDelayPostponesEmission) {
    ParticleSystemSettings s = BurstSettings(3);
    s.main.startDelay = 0.5f;
    ParticleSystem* fx = MakeSystem(s);
    fx->Play();
    HeadlessHost host(kExactFrame);
    // The delay shifts the whole cycle: the burst at time 0 becomes due at 0.5 s and fires on
    // frame 33.
    host.RunFrames(32);
    EXPECT_EQ(fx->ParticleCount(), 0);
    // A delayed system counts as alive without particles, so code that waits for an effect to end
    // does not drop it early.
    EXPECT_TRUE(fx->IsAlive()) << "more is on its way";
    host.RunFrames(1);
    EXPECT_EQ(fx->ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    ParticleSystemSettings s = RateSettings(10.0f);
    s.main.playOnAwake = true;
    ParticleSystem* fx = MakeSystem(s);
    // No frame has run yet, so the start happens while the component is added.
    EXPECT_TRUE(fx->IsPlaying());
    // Stopping first makes sure that the later playing state comes from the reactivation.
    fx->Stop();
    fx->GetGameObject().SetActive(false);
    fx->GetGameObject().SetActive(true);
    EXPECT_TRUE(fx->IsPlaying());

    // The same settings without playOnAwake stay still, which shows that the flag causes the
    // start.
    EXPECT_FALSE(MakeSystem(RateSettings(10.0f))->IsPlaying());
}

TEST_F(ParticleSystemTest, ShapesBirthParticlesInsideThemselves) {
    for (ParticleShapeType type :
         {ParticleShapeType::Cone, ParticleShapeType::Sphere, ParticleShapeType::Box}) {
        ParticleSystemSettings s = QuietSettings();
        // A start speed of 1 makes the velocity a unit vector, so it can serve directly as the
        // direction below.
        s.main.startSpeed = 1.0f;
        // The maximum has to allow the full batch, or Emit would be cut short and fewer samples
        // checked.
        s.main.maxParticles = 200;
        s.shape.enabled = true;
        s.shape.shapeType = type;
        s.shape.angle = 30.0f;
        s.shape.radius = 2.0f;
        s.shape.boxSize = Vector3(2.0f, 4.0f, 6.0f);
        ParticleSystem* fx = MakeSystem(s);
        fx->Emit(200);
        ASSERT_EQ(fx->ParticleCount(), 200);
        for (const Particle& p : fx->Particles()) {
            EXPECT_NEAR(Vec3::Magnitude(p.velocity), 1.0f, 1e-5f);
            switch (type) {
                case ParticleShapeType::Cone:
                    // Cone particles start on a flat disc at z = 0, and the angle is measured from
                    // the forward axis to the side, not across the whole cone.
                    EXPECT_EQ(p.position.z, 0.0f);
                    EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-5f);
                    EXPECT_LE(Vec3::Angle(p.velocity, Vec3::Forward()), 30.0f + 1e-3f);
                    break;
                case ParticleShapeType::Sphere:
                    EXPECT_LE(Vec3::Magnitude(p.position), 2.0f + 1e-5f);
                    // The direction must match the offset from the centre, so the dot product of
                    // the two unit vectors is close to 1.
                    EXPECT_GT(Vec3::Dot(Vec3::Normalize(p.position), p.velocity), 0.9999f)
                        << "outwards";
                    break;
                case ParticleShapeType::Box:
                    // The box is centred on the emitter, so each limit is half the size: 1, 2 and
                    // 3.
                    EXPECT_LE(std::fabs(p.position.x), 1.0f);
                    EXPECT_LE(std::fabs(p.position.y), 2.0f);
                    EXPECT_LE(std::fabs(p.position.z), 3.0f);
                    EXPECT_TRUE(VectorsNear(p.velocity, Vec3::Forward()));
                    break;
            }
        }
        GameObject::Destroy(&fx->GetGameObject());
    }
}

// Everything random at once, so any difference in draws shows up.
ParticleSystemSettings RandomSettings() {
    ParticleSystemSettings s = RateSettings(30.0f);
    // The shortest life is one second and RunSeeded runs 90 frames, so deaths as well as births
    // take part in the comparison.
    s.main.startLifetime = MinMaxFloat(1.0f, 3.0f);
    s.main.startSpeed = MinMaxFloat(1.0f, 4.0f);
    s.main.startSize = MinMaxFloat(0.5f, 1.5f);
    s.main.startRotation = MinMaxFloat(0.0f, 360.0f);
    s.main.startColor = MinMaxColor(Color::Red(), Color::Blue());
    s.main.gravityModifier = 0.5f;
    s.shape.enabled = true;
    s.shape.shapeType = ParticleShapeType::Sphere;
    return s;
}

std::vector<Particle> RunSeeded(std::uint32_t seed) {
    // The seed is set before the system is made, so every draw from creation onwards belongs to
    // the run.
    Random::InitState(seed);
    ParticleSystem* fx = MakeSystem(RandomSettings());
    fx->Play();
    HeadlessHost().RunFrames(90);
    // The particles are copied because the system's own list must not be used after the shutdown
    // on the next line.
    std::vector<Particle> particles = fx->Particles();
    MainLoop::Instance().Shutdown();
    return particles;
}

// Particles are matched by index with exact equality, so a different storage order counts as a
// difference just like a different draw.
bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].position != b[i].position || a[i].size != b[i].size || a[i].color != b[i].color ||
            a[i].rotation != b[i].rotation) {
            return false;
        }
    }
    return true;
}

TEST_F(ParticleSystemTest, ASeededRunRepeatsParticleForParticle) {
    const std::vector<Particle> first = RunSeeded(42);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(SameParticles(first, RunSeeded(42)));
    // Another seed must give other particles; without this check a comparison that ignored the
    // random values would pass unnoticed.
    EXPECT_FALSE(SameParticles(first, RunSeeded(43)));
}

TEST_F(ParticleSystemTest, SimulateMatchesRunningFramesAndLeavesTheSystemPaused) {
    Random::InitState(7);
    ParticleSystem* framed = MakeSystem(RandomSettings());
    framed->Play();
    HeadlessHost(kExactFrame).RunFrames(64);

    // Seeding again gives the second system the same draws as the first.
    Random::InitState(7);
    ParticleSystem* simulated = MakeSystem(RandomSettings());
    // Simulate starts the effect without a Play call and has to advance this system alone, because
    // the first one is compared below in the state it had after one second.
    simulated->Simulate(1.0f);
    EXPECT_TRUE(simulated->IsPaused());
    ASSERT_EQ(simulated->ParticleCount(), framed->ParticleCount());
    for (int i = 0; i < framed->ParticleCount(); ++i) {
        const Particle& a = framed->Particles()[i];
        const Particle& b = simulated->Particles()[i];
        // The tolerance allows for small rounding differences in how the second is divided into
        // steps.
        EXPECT_TRUE(VectorsNear(a.position, b.position, 1e-3f)) << i;
        EXPECT_NEAR(a.remainingLifetime, b.remainingLifetime, 1e-4f) << i;
    }
    const int count = simulated->ParticleCount();
    // Both systems still exist and the loop updates them, but the simulated one is paused and must
    // neither emit nor lose particles.
    HeadlessHost(kExactFrame).RunFrames(10);
    EXPECT_EQ(simulated->ParticleCount(), count);
}

}  // namespace
}  // namespace engine
