/*
 * Checks the shared audio device: opening it on the mixer, falling back when the driver is
 * missing, closing it, its master volume, and how it lends mixer channels to sources. The tests
 * act through sources and then ask SDL_mixer about the channel a source was given. A source keeps
 * its own play time, so it can go on without a channel, which it reports as -1. Tests that need
 * the mixer to finish a sound by itself wait in real time.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

class AudioDeviceTest : public testing::AudioFixture {
protected:
    // Waits (in real time) for the mixer to finish a channel by itself.
    static bool WaitForChannelToEnd(int channel) {
        // Polls every 5 ms for about 3 s at most, so a channel that never ends fails the test
        // instead of hanging it.
        for (int waited = 0; waited < 3000; waited += 5) {
            if (Mix_Playing(channel) == 0) {
                return true;
            }
            SDL_Delay(5);
        }
        return false;
    }
};

TEST_F(AudioDeviceTest, TheMixerOpensOnTheDummyDriver) {
    OpenDevice(AudioBackend::Mixer);
    AudioDevice& device = AudioDevice::Instance();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.OnMixer());
    EXPECT_GT(device.OutputSampleRate(), 0);
    EXPECT_GE(device.OutputChannels(), 1);
    EXPECT_EQ(device.MixerChannelCount(), AudioDevice::kMixerChannelsAtOpen);

    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.Backend(), AudioBackend::Null);
    EXPECT_EQ(device.OutputSampleRate(), 0);
    device.Close();
}

TEST_F(AudioDeviceTest, WithoutASoundDeviceTheMixerFallsBackToNullWithOneWarning) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string restore = previous != nullptr ? previous : "dummy";
    // SDL reads this variable when its audio starts, so it has to be set before Open. It is put
    // back right afterwards so that later tests find their driver.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioBackend opened;
    {
        ScopedLogCapture log;
        opened = AudioDevice::Instance().Open(AudioBackend::Mixer);
        EXPECT_EQ(log.Count(), 1);
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(log.Text().rfind("warning: audio: ", 0), 0u) << log.Text();
    }
    setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    EXPECT_EQ(opened, AudioBackend::Null);
    EXPECT_TRUE(AudioDevice::Instance().IsOpen());

    // Sources still keep time on the fallback.
    const auto clip = testing::ToneClip(0.5f);
    AudioSource* source = NewSource(clip.get());
    source->Play();
    EXPECT_EQ(source->MixerChannel(), -1);
    RunSeconds(0.4f);
    EXPECT_TRUE(source->IsPlaying());
    // 0.4 + 0.15 = 0.55 s, past the end of the 0.5 s clip.
    RunSeconds(0.15f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioDeviceTest, ClosingSilencesSourcesButTheyKeepTheirTime) {
    OpenDevice(AudioBackend::Mixer);
    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    source->Play();
    const int channel = source->MixerChannel();
    ASSERT_GE(channel, 0);
    RunSeconds(0.5f);
    AudioDevice::Instance().Close();
    // The channel goes with the mixer, but the clip still has half of its second left: playing at
    // 0.9 s, over at 1.05 s.
    EXPECT_EQ(source->MixerChannel(), -1);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.4f);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.15f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioDeviceTest, TheMasterVolumeIsClampedAndKeptAcrossReopening) {
    AudioDevice& device = AudioDevice::Instance();
    device.SetMasterVolume(2.0f);
    EXPECT_EQ(device.MasterVolume(), 1.0f);
    device.SetMasterVolume(-1.0f);
    EXPECT_EQ(device.MasterVolume(), 0.0f);
    device.SetMasterVolume(0.5f);
    OpenDevice(AudioBackend::Mixer);
    EXPECT_EQ(device.MasterVolume(), 0.5f);

    const auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    source->Play();
    // The -1 reads the volume without changing it. SDL_mixer's full volume is 128, so a master
    // volume of 0.5 gives 64.
    EXPECT_EQ(Mix_Volume(source->MixerChannel(), -1), 64);
}

TEST_F(AudioDeviceTest, ASoundTheMixerFinishedIsNotPlayingBeforeTheNextFrame) {
    OpenDevice(AudioBackend::Mixer);
    const auto blip = testing::ToneClip(0.01f);
    AudioSource* source = NewSource(blip.get());
    source->Play();
    const int channel = source->MixerChannel();
    ASSERT_TRUE(WaitForChannelToEnd(channel));
    // No frame has run since Play, so the answer has to reflect the mixer's state and not wait for
    // the source's next update.
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioDeviceTest, AChannelIsHandedOnOnlyOnceItsSoundHasEnded) {
    OpenDevice(AudioBackend::Mixer);
    const auto blip = testing::ToneClip(0.01f);
    const auto tone = testing::ToneClip(1.0f);
    AudioSource* first = NewSource(blip.get());
    AudioSource* second = NewSource(tone.get());
    AudioSource* third = NewSource(tone.get());
    first->Play();
    const int channel = first->MixerChannel();
    ASSERT_TRUE(WaitForChannelToEnd(channel));

    // The first free channel is the one the finished blip held; its source lets go of it.
    second->Play();
    EXPECT_EQ(second->MixerChannel(), channel);
    EXPECT_EQ(first->MixerChannel(), -1);
    // first has lost the channel to second, so neither its volume nor its Stop may reach it: the
    // channel stays at the full 128 and second plays on.
    first->SetVolume(0.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 128);
    first->Stop();
    EXPECT_TRUE(second->IsPlaying());

    // A paused channel is still taken.
    second->Pause();
    third->Play();
    EXPECT_NE(third->MixerChannel(), channel);
}

TEST_F(AudioDeviceTest, FreeingAPlayingClipEndsItsSources) {
    OpenDevice(AudioBackend::Mixer);
    auto clip = testing::ToneClip(1.0f);
    AudioSource* source = NewSource(clip.get());
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    // The source was given a raw pointer, so freeing the clip has to end playback at once; no
    // frame runs before the next check.
    clip.reset();
    EXPECT_FALSE(source->IsPlaying());
    RunSeconds(0.1f);
    EXPECT_EQ(source->MixerChannel(), -1);
}

}  // namespace
}  // namespace engine
