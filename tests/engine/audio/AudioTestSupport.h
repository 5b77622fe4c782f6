#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/loop/MainLoop.h"
#include "engine/scene/GameObject.h"

namespace engine::testing {

// A quiet sine, so a test run through a real driver makes no startling noise.
inline std::unique_ptr<AudioClip> ToneClip(float seconds, int sampleRate = 22050,
                                           std::string name = "tone") {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            static_cast<std::int16_t>(2000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 *
                                                        static_cast<double>(i) / sampleRate));
    }
    return AudioClip::FromSamples(std::move(name), sampleRate, 1, std::move(samples));
}

// Opens the device on a backend for each test and tears the scene down after it. The mixer
// uses SDL's dummy driver (the test environment sets it; set here too for runs by hand).
class AudioFixture : public ::testing::Test {
protected:
    void OpenDevice(AudioBackend backend) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Time::Reset();
        ASSERT_EQ(AudioDevice::Instance().Open(backend), backend);
    }

    void TearDown() override {
        MainLoop::Instance().Shutdown();
        AudioDevice::Instance().Close();
        AudioDevice::Instance().SetMasterVolume(1.0f);
        Time::Reset();
    }

    AudioSource* NewSource(AudioClip* clip, bool loop = false) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        return source;
    }

    // Whole frames of dt covering `seconds` of real time.
    static void RunSeconds(float seconds, float dt = 1.0f / 60.0f) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            MainLoop::Instance().RunFrame(dt);
        }
    }
};

}  // namespace engine::testing
