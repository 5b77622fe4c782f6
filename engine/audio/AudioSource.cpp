/*
 * Keeps a source's playing state and clock, with the device as an optional sound output. Play
 * resets through Finish, fixes the loop flag and length for this run and asks for a channel;
 * Update then advances the time until the length is reached or the channel falls idle. Stopping,
 * disabling and destroying also end in Finish.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == clip_) {
        return;
    }
    Stop();
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice::Instance().SetChannelVolume(channel_, this, volume_);
}

void AudioSource::Play() {
    if (clip_ == nullptr || clip_->FrameCount() == 0 || !IsActiveAndEnabled()) {
        return;
    }
    // Gives the old channel back before channel_ is overwritten, and rewinds the clock.
    Finish();
    playing_ = true;
    playingLoop_ = loop_;
    length_ = clip_->Length();
    startFrame_ = engine::Time::FrameCount();
    channel_ = AudioDevice::Instance().StartChannel(this, *clip_, playingLoop_, volume_);
}

void AudioSource::Stop() {
    Finish();
}

void AudioSource::Pause() {
    if (!playing_ || paused_) {
        return;
    }
    paused_ = true;
    AudioDevice::Instance().PauseChannel(channel_, this, true);
}

void AudioSource::UnPause() {
    if (!IsPaused()) {
        return;
    }
    paused_ = false;
    // Keeps Update from adding this frame's time, part of which passed while paused.
    startFrame_ = engine::Time::FrameCount();
    AudioDevice::Instance().PauseChannel(channel_, this, false);
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || paused_) {
        return false;
    }
    // Without a channel the flags alone decide. On the mixer an idle channel reads as stopped even
    // before Update has called Finish.
    return channel_ < 0 || AudioDevice::Instance().IsChannelPlaying(channel_, this);
}

float AudioSource::Time() const {
    return playing_ ? static_cast<float>(elapsed_) : 0.0f;
}

void AudioSource::Update() {
    if (!playing_ || paused_ || startFrame_ == engine::Time::FrameCount()) {
        return;
    }
    if (channel_ >= 0 && !AudioDevice::Instance().IsChannelPlaying(channel_, this)) {
        Finish();
        return;
    }
    elapsed_ += engine::Time::UnscaledDeltaTime();
    if (elapsed_ >= length_) {
        if (playingLoop_) {
            // Keeps the overshoot: 2.25 s into a 2 s loop becomes 0.25.
            elapsed_ = std::fmod(elapsed_, static_cast<double>(length_));
        } else {
            Finish();
        }
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Also clears the device's owner entry, which would otherwise point at a destroyed source.
    Finish();
    TweenManager::Instance().KillTarget(this);
}

void AudioSource::Finish() {
    AudioDevice::Instance().HaltChannel(channel_, this);
    channel_ = -1;
    playing_ = false;
    paused_ = false;
    elapsed_ = 0.0;
}

}  // namespace engine
