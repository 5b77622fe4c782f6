#pragma once

#include <tuple>

#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/Record.h"

namespace engine {
class AudioClip;
}

namespace game {

// How one sound of the game plays: its clip, loudness, fades and whether it loops. Lives in a
// SoundResourceSet under its integer id. In content the clip is a WAV asset path; whoever
// loads the set binds the loaded clip with SetClip.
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
    // Null until a clip is bound.
    engine::AudioClip* Clip() const { return clip_; }
    void SetClip(engine::AudioClip* clip) { clip_ = clip; }
    // The WAV asset the clip comes from ("Assets/Game/Sound/EngineHum.wav"); empty when the
    // property was made in code.
    const engine::AssetRef<engine::AudioClipAsset>& ClipAsset() const { return clipAsset_; }
    // 0..1.
    float Volume() const { return volume_; }
    // Seconds; 0 starts at full volume.
    float FadeInTime() const { return fadeInTime_; }
    // Seconds; 0 stops at once.
    float FadeOutTime() const { return fadeOutTime_; }
    // Whether callers may start this sound again while it is already playing.
    bool CanDuplicate() const { return canDuplicate_; }
    bool IsLoop() const { return isLoop_; }

    static constexpr auto Fields() {
        using S = SoundProperty;
        return std::make_tuple(
            engine::Field("index", &S::index_), engine::Field("clip", &S::clipAsset_),
            engine::Field("volume", &S::volume_), engine::Field("fadeInTime", &S::fadeInTime_),
            engine::Field("fadeOutTime", &S::fadeOutTime_),
            engine::Field("canDuplicate", &S::canDuplicate_), engine::Field("isLoop", &S::isLoop_));
    }

private:
    int index_ = 0;
    engine::AssetRef<engine::AudioClipAsset> clipAsset_;
    engine::AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    float fadeInTime_ = 0.0f;
    float fadeOutTime_ = 0.0f;
    bool canDuplicate_ = false;
    bool isLoop_ = false;
};

}  // namespace game
