/*
 * Checks how an audio source entity applies a sound to its source and fades it in and out. Each
 * test wraps the fixture's source in an entity, sets a sound property and calls Play or Stop.
 * Fades run as tweens advanced by the main loop, so volumes between the end points appear only
 * after frames have run. The null audio backend lets all this run without a sound card.
 */
#include "game/sound/GameAudioSourceEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "game/sound/SoundProperty.h"

namespace game {
namespace {

class GameAudioSourceEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::AudioDevice::Instance().Open(engine::AudioBackend::Null);
        // At 1000 samples per second this clip lasts ten seconds, longer than any test here runs,
        // so a source playing it goes quiet only through Stop. The other clip lasts half a second
        // and is never played.
        clip = engine::AudioClip::FromSamples("hum", 1000, 1, std::vector<std::int16_t>(10000));
        other = engine::AudioClip::FromSamples("thud", 1000, 1, std::vector<std::int16_t>(500));
        source = engine::GameObject::Create("Car")->AddComponent<engine::AudioSource>();
    }
    void TearDown() override {
        // The loop shuts down first, while the device is still open and the clips, which are
        // fixture members, still exist.
        engine::MainLoop::Instance().Shutdown();
        engine::AudioDevice::Instance().Close();
        engine::Time::Reset();
    }

    static void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            engine::MainLoop::Instance().RunFrame(dt);
        }
    }
    // This counts the tweens of the whole manager. It equals the number of fades only because
    // nothing else in these tests starts a tween.
    static std::size_t Fades() { return engine::TweenManager::Instance().ActiveCount(); }

    std::unique_ptr<engine::AudioClip> clip;
    std::unique_ptr<engine::AudioClip> other;
    engine::AudioSource* source = nullptr;
};

TEST_F(GameAudioSourceEntityTest, TheSoundBringsItsClipVolumeAndLoopToTheSource) {
    // After the clip come volume, fade-in time, fade-out time, whether it may duplicate, and
    // whether it loops.
    const SoundProperty hum(1, clip.get(), 0.6f, 0.0f, 0.0f, false, true);
    const SoundProperty thud(2, other.get(), 0.3f);
    GameAudioSourceEntity entity(source);
    EXPECT_EQ(entity.AudioSource(), source);
    // Before a sound is set the entity reports full volume.
    EXPECT_EQ(entity.Volume(), 1.0f);

    entity.SetSoundProperty(&hum);
    EXPECT_EQ(entity.SoundProperty(), &hum);
    EXPECT_EQ(entity.Clip(), clip.get());
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(entity.Volume(), 0.6f);

    // The second sound does not loop, so setting it must also clear the loop flag the first one
    // left on the source.
    entity.SetSoundProperty(&thud);
    EXPECT_EQ(entity.Clip(), other.get());
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    EXPECT_FALSE(source->Loop());
}

TEST_F(GameAudioSourceEntityTest, PlayWithoutAFadeStartsAtTheSoundVolume) {
    const SoundProperty hum(1, clip.get(), 0.8f);
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(&hum);
    // The source is put off its volume by hand, so the check below shows that Play writes the
    // sound's volume again.
    source->SetVolume(0.1f);
    entity.Play();
    EXPECT_TRUE(entity.IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    EXPECT_EQ(Fades(), 0u);
}

TEST_F(GameAudioSourceEntityTest, PlayFadesInFromSilenceToTheVolume) {
    const SoundProperty hum(1, clip.get(), 0.8f, 1.0f);
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(&hum);
    entity.Play();
    EXPECT_TRUE(entity.IsPlaying());
    EXPECT_EQ(source->Volume(), 0.0f);
    // Five frames of 0.1 are half of the one-second fade. Six more bring it to 1.1 seconds, past
    // the end even if the summed steps fall slightly short.
    Frames(5);
    EXPECT_GT(source->Volume(), 0.0f);
    EXPECT_LT(source->Volume(), 0.8f);
    Frames(6);
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    EXPECT_EQ(Fades(), 0u);
}

TEST_F(GameAudioSourceEntityTest, AnOverrideVolumeAppliesAtOnceAndToLaterPlays) {
    const SoundProperty hum(1, clip.get(), 0.8f);
    const SoundProperty fading(2, clip.get(), 0.8f, 0.5f);
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(&hum);
    // The override belongs to the entity, not to the sound. It outlives the change to another
    // sound below, whose fade-in then ends at 0.4 instead of 0.8.
    entity.OverrideVolume(0.4f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(entity.Volume(), 0.4f);

    entity.Play();
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);

    entity.SetSoundProperty(&fading);
    entity.Play();
    Frames(6);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
}

TEST_F(GameAudioSourceEntityTest, StopOnASilentSourceDoesNothingEvenWithAFadeOut) {
    const SoundProperty hum(1, clip.get(), 0.7f, 0.0f, 1.0f);
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(&hum);
    // Nothing is playing, so there is nothing to fade. A fade started anyway would show in the
    // tween count and draw the volume away from 0.7.
    entity.Stop();
    EXPECT_EQ(Fades(), 0u);
    EXPECT_FLOAT_EQ(source->Volume(), 0.7f);

    // Without a source every call made here is harmless, and the clip reads as null even though a
    // sound has been set.
    GameAudioSourceEntity detached(nullptr);
    detached.SetSoundProperty(&hum);
    detached.Stop();
    detached.Play();
    EXPECT_FALSE(detached.IsPlaying());
    EXPECT_EQ(detached.Clip(), nullptr);
}

TEST_F(GameAudioSourceEntityTest, StopWithoutAFadeOutStopsAtOnce) {
    const SoundProperty hum(1, clip.get());
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(&hum);
    entity.Play();
    entity.Stop();
    EXPECT_FALSE(entity.IsPlaying());
}

TEST_F(GameAudioSourceEntityTest, StopFadesOutThenStops) {
    const SoundProperty hum(1, clip.get(), 0.9f, 0.0f, 0.5f);
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(&hum);
    entity.Play();
    Frames(1);
    entity.Stop();
    // Three frames are 0.3 of the 0.5 second fade: the source must still be playing, only more
    // quietly. Three more take it past the end, where it stops.
    Frames(3);
    EXPECT_TRUE(entity.IsPlaying());
    EXPECT_GT(source->Volume(), 0.0f);
    EXPECT_LT(source->Volume(), 0.9f);
    Frames(3);
    EXPECT_FALSE(entity.IsPlaying());
    EXPECT_EQ(source->Volume(), 0.0f);
}

TEST_F(GameAudioSourceEntityTest, PlayCancelsARunningFade) {
    const SoundProperty hum(1, clip.get(), 0.9f, 0.0f, 0.5f);
    GameAudioSourceEntity entity(source);
    entity.SetSoundProperty(&hum);
    entity.Play();
    Frames(1);
    entity.Stop();
    // The fade-out is 0.2 seconds in when Play is called. The five frames after that go past the
    // moment it would have ended, so a fade left alive would have stopped the source by then.
    Frames(2);
    entity.Play();
    EXPECT_EQ(Fades(), 0u);
    Frames(5);
    EXPECT_TRUE(entity.IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.9f);

    // A second Play during a fade-in starts the fade over rather than running two.
    const SoundProperty fading(2, clip.get(), 0.9f, 1.0f);
    entity.SetSoundProperty(&fading);
    entity.Play();
    Frames(5);
    entity.Play();
    EXPECT_EQ(Fades(), 1u);
    EXPECT_EQ(source->Volume(), 0.0f);
}

}  // namespace
}  // namespace game
