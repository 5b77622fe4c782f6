#pragma once

namespace engine {
class AudioClip;
}

namespace game {

// How one sound of the game plays: its clip, loudness, fades and whether it loops. Lives in a
// SoundResourceSet under its integer id.
class SoundProperty {
public:
    SoundProperty() = default;
    SoundProperty(int index, engine::AudioClip* clip, float volume = 1.0f, float fadeInTime = 0.0f,
                  float fadeOutTime = 0.0f, bool canDuplicate = false, bool isLoop = false)
        : index_(index),
          clip_(clip),
          volume_(volume),
          fadeInTime_(fadeInTime),
          fadeOutTime_(fadeOutTime),
          canDuplicate_(canDuplicate),
          isLoop_(isLoop) {}

    // The sound id.
    int Index() const { return index_; }
    engine::AudioClip* Clip() const { return clip_; }
    float Volume() const { return volume_; }
    // Seconds; 0 starts at full volume.
    float FadeInTime() const { return fadeInTime_; }
    // Seconds; 0 stops at once.
    float FadeOutTime() const { return fadeOutTime_; }
    // Whether callers may start this sound again while it is already playing.
    bool CanDuplicate() const { return canDuplicate_; }
    bool IsLoop() const { return isLoop_; }

private:
    int index_ = 0;
    engine::AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    float fadeInTime_ = 0.0f;
    float fadeOutTime_ = 0.0f;
    bool canDuplicate_ = false;
    bool isLoop_ = false;
};

}  // namespace game
