/*
 * Wraps one audio source and drives its volume through tweens. SetSoundProperty puts a sound on
 * the source, and Play and Stop then read that sound's fade times and start or end playback.
 * Volume() is the level that Play ends at, so an override set earlier also becomes the target of
 * the fade-in.
 */
#include "game/sound/GameAudioSourceEntity.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "game/sound/SoundProperty.h"

namespace game {

void GameAudioSourceEntity::SetSoundProperty(const game::SoundProperty* soundProperty) {
    // Kept even without a source, so Volume() still answers from the sound.
    soundProperty_ = soundProperty;
    if (soundProperty_ == nullptr || audioSource_ == nullptr) {
        return;
    }
    audioSource_->SetClip(soundProperty_->Clip());
    audioSource_->SetVolume(soundProperty_->Volume());
    audioSource_->SetLoop(soundProperty_->IsLoop());
}

bool GameAudioSourceEntity::IsPlaying() const {
    return audioSource_ != nullptr && audioSource_->IsPlaying();
}

engine::AudioClip* GameAudioSourceEntity::Clip() const {
    return audioSource_ != nullptr ? audioSource_->Clip() : nullptr;
}

float GameAudioSourceEntity::Volume() const {
    if (overrideVolume_) {
        return *overrideVolume_;
    }
    return soundProperty_ != nullptr ? soundProperty_->Volume() : 1.0f;
}

void GameAudioSourceEntity::Play() {
    if (audioSource_ == nullptr) {
        return;
    }
    // A fade-out left running would go on lowering the volume and then stop the sound started
    // here.
    KillFade();
    const float fadeInTime = soundProperty_ != nullptr ? soundProperty_->FadeInTime() : 0.0f;
    if (fadeInTime > 0.0f) {
        engine::AudioSource* source = audioSource_;
        source->SetVolume(0.0f);
        engine::Tweens::To([source] { return source->Volume(); },
                           [source](float v) { source->SetVolume(v); }, Volume(), fadeInTime)
            .SetTarget(source);
    } else {
        audioSource_->SetVolume(Volume());
    }
    audioSource_->Play();
}

void GameAudioSourceEntity::Stop() {
    if (audioSource_ == nullptr || !audioSource_->IsPlaying()) {
        return;
    }
    KillFade();
    const float fadeOutTime = soundProperty_ != nullptr ? soundProperty_->FadeOutTime() : 0.0f;
    if (fadeOutTime > 0.0f) {
        // The tween holds the source, not this entity, and targets it so that KillFade can find
        // it. The source counts as playing until the fade ends, so a second Stop() starts the fade
        // again from the volume reached.
        engine::AudioSource* source = audioSource_;
        engine::Tweens::To([source] { return source->Volume(); },
                           [source](float v) { source->SetVolume(v); }, 0.0f, fadeOutTime)
            .SetTarget(source)
            .OnComplete([source] { source->Stop(); });
    } else {
        audioSource_->Stop();
    }
}

void GameAudioSourceEntity::OverrideVolume(float volume) {
    overrideVolume_ = volume;
    if (audioSource_ != nullptr) {
        audioSource_->SetVolume(Volume());
    }
}

void GameAudioSourceEntity::KillFade() const {
    engine::TweenManager::Instance().KillTarget(audioSource_);
}

}  // namespace game
