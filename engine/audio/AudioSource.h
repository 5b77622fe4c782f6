#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

class AudioClip;

// Plays one clip at a time through the audio device. The source keeps its own playing state
// and play time from the unscaled frame time, so it behaves the same on the null backend as on
// the mixer (where it also notices the channel going quiet). Audio runs in real time: slow
// motion and pauses of the game clock do not stretch it.
//
// Playback needs the source active and enabled; disabling or destroying it stops playback,
// and destroying it kills the tweens that target it (volume fades).
class AudioSource : public Behaviour {
public:
    // The clip must outlive the source's playback of it. Changing the clip stops playback.
    AudioClip* Clip() const { return clip_; }
    void SetClip(AudioClip* clip);
    // 0..1 (clamped). A change applies to the playing sound at once.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Read when playback starts; a change while playing applies from the next Play().
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Starts the clip from its beginning (restarting it if it is playing or paused). Does
    // nothing without a clip, with an empty clip, or while the source is inactive.
    void Play();
    // Stops and rewinds; safe when not playing.
    void Stop();
    // Holds the sound where it is; UnPause carries on from there.
    void Pause();
    void UnPause();

    // True from Play() until Stop(), Pause() or, for a clip that does not loop, until it has
    // played its length.
    bool IsPlaying() const;
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip (wrapping for a loop); 0 when stopped.
    float Time() const;
    // The mixer channel the sound plays on; -1 when none (stopped, null backend, closed).
    int MixerChannel() const { return channel_; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioDevice;

    // Playback over: clears the state and frees the channel.
    void Finish();

    AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    bool loop_ = false;

    bool playing_ = false;
    bool paused_ = false;
    bool playingLoop_ = false;
    double elapsed_ = 0.0;
    float length_ = 0.0f;
    // The frame Play() ran in: that frame's time was spent before the sound began.
    int startFrame_ = 0;
    int channel_ = -1;
};

}  // namespace engine
