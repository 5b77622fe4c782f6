/*
 * Checks playback as game code sees it: play, pause, stop, loop, clip changes, volume and time.
 * Each test runs once on the null backend and once on the mixer and expects the same play state
 * and time from the source; SDL_mixer itself is queried only in the mixer run. SetUp opens the
 * backend, then most tests put sources on tone clips of known length and use RunSeconds to compare
 * elapsed time with that length.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <set>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

// Plays a source from inside the Update pass (before the source's own Update), as game code
// does.
class PlayOnFirstUpdate : public Behaviour {
public:
    // Not owned, and used unchecked in Update, so it has to be set before the first frame.
    AudioSource* source = nullptr;

protected:
    void Update() override {
        // Playing again in every frame would restart the sound and hold its time at 0.
        if (!played_) {
            played_ = true;
            source->Play();
        }
    }

private:
    bool played_ = false;
};

// Every case runs on both backends: game logic must not see which one is underneath.
class AudioSourceTest : public testing::AudioFixture,
                        public ::testing::WithParamInterface<AudioBackend> {
protected:
    void SetUp() override { OpenDevice(GetParam()); }
    bool OnMixer() const { return GetParam() == AudioBackend::Mixer; }
};

TEST_P(AudioSourceTest, ANonLoopingClipPlaysItsLengthThenStops) {
    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Expects a real channel number on the mixer and -1 on the null backend.
    EXPECT_EQ(source->MixerChannel() >= 0, OnMixer());

    RunSeconds(0.9f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.9f, 1e-3f);

    // 0.9 + 0.15 = 1.05 s passes the end; the source then returns to time 0 and gives up its
    // channel.
    RunSeconds(0.15f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(source->MixerChannel(), -1);
}

TEST_P(AudioSourceTest, TheFrameThatStartsASoundDoesNotCountTowardsIt) {
    const auto clip = testing::ToneClip(1.0f);
    GameObject* speaker = GameObject::Create("Speaker");
    // Added ahead of the source so that its Update runs first and starts the sound in the middle
    // of the pass.
    auto* starter = speaker->AddComponent<PlayOnFirstUpdate>();
    AudioSource* source = speaker->AddComponent<AudioSource>();
    starter->source = source;
    source->SetClip(clip.get());
    MainLoop::Instance().RunFrame(0.1f);
    EXPECT_TRUE(source->IsPlaying());
    // The 0.1 s of this frame passed before the sound began, so it must not be added; the next
    // frame counts in full.
    EXPECT_EQ(source->Time(), 0.0f);
    MainLoop::Instance().RunFrame(0.1f);
    EXPECT_NEAR(source->Time(), 0.1f, 1e-6f);
}

TEST_P(AudioSourceTest, PlayTimeFollowsRealTimeNotTheGameClock) {
    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    // A scale of 0 freezes the game clock, so progress here can only come from unscaled time.
    Time::SetTimeScale(0.0f);
    source->Play();
    RunSeconds(0.5f);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
    RunSeconds(0.6f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, ALoopKeepsPlayingAndItsTimeWraps) {
    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get(), true);
    source->Play();
    RunSeconds(2.5f, 0.05f);
    EXPECT_TRUE(source->IsPlaying());
    // 2.5 s into a 1 s loop is two whole passes plus 0.5 s of the third.
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_P(AudioSourceTest, TheLoopFlagIsReadWhenPlaybackStarts) {
    const auto clip = testing::ToneClip(0.5f);
    AudioSource* looping = NewSource(clip.get(), true);
    AudioSource* once = NewSource(clip.get(), false);
    looping->Play();
    once->Play();
    // Both flags are flipped after Play, and 0.7 s outlasts the 0.5 s clip: the source started as
    // a loop goes on and the other stops.
    looping->SetLoop(false);
    once->SetLoop(true);
    RunSeconds(0.7f);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_FALSE(once->IsPlaying());
}

TEST_P(AudioSourceTest, PauseHoldsThePlaceAndUnPauseCarriesOn) {
    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    source->Play();
    RunSeconds(0.5f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    if (OnMixer()) {
        EXPECT_EQ(Mix_Paused(source->MixerChannel()), 1);
    }
    // Longer than the half second left, so a pause that let time run on would end the clip.
    RunSeconds(2.0f);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);

    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // Counted from the held 0.5 s, this reaches 0.9 s, inside the clip; the next run reaches 1.05
    // s, past its end.
    RunSeconds(0.4f);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.15f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceTest, PlayRestartsFromTheBeginning) {
    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    source->Play();
    RunSeconds(0.8f);
    source->Play();
    EXPECT_EQ(source->Time(), 0.0f);
    // Without the restart the source would be at 1.6 s and long over.
    RunSeconds(0.8f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_P(AudioSourceTest, NothingPlaysWithoutAClipOrWhileInactive) {
    const auto clip = testing::ToneClip(1.0f);
    // A clip of zero frames can be built, but Play must not start it.
    const auto empty = AudioClip::FromSamples("empty", 22050, 1, {});
    AudioSource* noClip = NewSource(nullptr);
    AudioSource* emptyClip = NewSource(empty.get());
    AudioSource* inactive = NewSource(clip.get());
    inactive->GetGameObject().SetActive(false);
    for (AudioSource* source : {noClip, emptyClip, inactive}) {
        source->Play();
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_P(AudioSourceTest, DisablingOrChangingTheClipStopsPlayback) {
    const auto clip = testing::ToneClip(1.0f);
    const auto other = testing::ToneClip(1.0f);
    AudioSource* disabled = NewSource(clip.get());
    AudioSource* switched = NewSource(clip.get());
    disabled->Play();
    switched->Play();
    disabled->GetGameObject().SetActive(false);
    switched->SetClip(other.get());
    EXPECT_FALSE(disabled->IsPlaying());
    EXPECT_FALSE(switched->IsPlaying());
    EXPECT_EQ(switched->Clip(), other.get());
}

TEST_P(AudioSourceTest, VolumeIsClampedAndReachesThePlayingChannel) {
    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetVolume(-0.5f);
    EXPECT_EQ(source->Volume(), 0.0f);

    source->SetVolume(0.25f);
    source->Play();
    if (OnMixer()) {
        // A quarter of SDL_mixer's full 128 is 32.
        EXPECT_EQ(Mix_Volume(source->MixerChannel(), -1), 32);
    }
    source->SetVolume(0.5f);
    AudioDevice::Instance().SetMasterVolume(0.5f);
    if (OnMixer()) {
        // Source and master volume multiply: 0.5 * 0.5 * 128 = 32.
        EXPECT_EQ(Mix_Volume(source->MixerChannel(), -1), 32);
    }
    AudioDevice::Instance().SetMasterVolume(1.0f);
    if (OnMixer()) {
        // With the master back at 1 this is 0.5 * 128 = 64; the source's own volume stays 0.5
        // throughout.
        EXPECT_EQ(Mix_Volume(source->MixerChannel(), -1), 64);
    }
    EXPECT_EQ(source->Volume(), 0.5f);
}

TEST_P(AudioSourceTest, ManySourcesPlayAtOnce) {
    const auto clip = testing::ToneClip(1.0f);
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    // More than twice the channels the mixer opens with, so the device has to add channels while
    // earlier sounds play.
    for (int i = 0; i < 2 * AudioDevice::kMixerChannelsAtOpen + 3; ++i) {
        sources.push_back(NewSource(clip.get()));
        sources.back()->Play();
        channels.insert(sources.back()->MixerChannel());
    }
    for (AudioSource* source : sources) {
        EXPECT_TRUE(source->IsPlaying());
    }
    // Without a mixer the sources report -1, so the set would hold a single entry.
    if (OnMixer()) {
        EXPECT_EQ(channels.size(), sources.size());
        EXPECT_GE(AudioDevice::Instance().MixerChannelCount(), static_cast<int>(sources.size()));
    }
}

TEST_P(AudioSourceTest, DestroyingASourceKillsTheTweensOnIt) {
    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    source->Play();
    // The lambdas keep a raw pointer to the source, so a tween that outlived it would call into a
    // destroyed object. SetTarget ties the tween to the source.
    Tweens::To([source] { return source->Volume(); }, [source](float v) { source->SetVolume(v); },
               0.0f, 1.0f)
        .SetTarget(source);
    RunSeconds(0.1f);
    GameObject::Destroy(&source->GetGameObject());
    RunSeconds(0.1f);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceTest,
                         ::testing::Values(AudioBackend::Null, AudioBackend::Mixer),
                         [](const ::testing::TestParamInfo<AudioBackend>& info) {
                             // GoogleTest makes this part of the test name and accepts only
                             // letters, digits and underscores, so AudioBackendName has to return
                             // such a name, different for each backend.
                             return std::string(AudioBackendName(info.param));
                         });

}  // namespace
}  // namespace engine
