#pragma once

#include <optional>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundProperty;

// Plays game sounds on one engine audio source, fading in and out as each sound asks. The
// fades are volume tweens targeting the audio source, so any fade still running is replaced
// by the next Play() or Stop() and ends with the source.
class GameAudioSourceEntity {
public:
    // The source may be null (an entity not attached to anything): then nothing plays.
    explicit GameAudioSourceEntity(engine::AudioSource* audioSource) : audioSource_(audioSource) {}

    engine::AudioSource* AudioSource() const { return audioSource_; }

    const game::SoundProperty* SoundProperty() const { return soundProperty_; }
    // Takes the sound's clip, volume and loop flag onto the source. The property must outlive
    // the entity's use of it (it lives in the sound set).
    void SetSoundProperty(const game::SoundProperty* soundProperty);

    bool IsPlaying() const;
    engine::AudioClip* Clip() const;
    // The override when one is set, else the sound's own volume (1 without a sound).
    float Volume() const;

    // Replaces any running fade; fades in from silence when the sound has a fade-in time.
    void Play();
    // Only when playing: fades out first when the sound has a fade-out time, then stops.
    void Stop();
    // Used by this and every later Play() instead of the sound's volume.
    void OverrideVolume(float volume);

private:
    void KillFade() const;

    engine::AudioSource* audioSource_;
    const game::SoundProperty* soundProperty_ = nullptr;
    std::optional<float> overrideVolume_;
};

}  // namespace game
