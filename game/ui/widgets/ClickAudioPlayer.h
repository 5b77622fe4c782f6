#pragma once

#include <memory>
#include <tuple>

#include "engine/assets/AudioClipAsset.h"
#include "engine/assets/Record.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "game/sound/GameAudioSourceEntity.h"
#include "game/sound/SoundProperty.h"

namespace engine {
class AudioSource;
}

namespace game {

// Plays the click sound when its object is tapped, beside whatever else the tap does there
// (a button on the same object still gets the click). A button on the object that cannot be
// pressed now keeps it quiet, and so does a muted game. The game's sound player plays the
// sound when its set has soundId; otherwise the clip, loaded when the player wakes, plays
// through an audio source of its own.
class ClickAudioPlayer : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    // Of the clip as recorded, 0..1.
    static constexpr float kVolume = 1.0f;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Plays the sound now, unless the game is muted, or neither the sound set knows soundId
    // nor the own clip has arrived.
    void Play();

    int SoundId() const { return soundId_; }
    const engine::AssetRef<engine::AudioClipAsset>& Clip() const { return clip_; }
    // Null until the clip has arrived.
    engine::AudioSource* AudioSource() const { return audioSource_; }
    bool ClipLoaded() const { return loadedClip_ != nullptr; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("soundId", &ClickAudioPlayer::soundId_),
                               engine::Field("clip", &ClickAudioPlayer::clip_));
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClipLoaded(engine::AudioClipAsset* asset);

    int soundId_ = 0;
    engine::AssetRef<engine::AudioClipAsset> clip_;
    int resourceId_ = -1;
    std::unique_ptr<engine::AudioClip> loadedClip_;
    SoundProperty sound_;
    engine::AudioSource* audioSource_ = nullptr;
    std::unique_ptr<GameAudioSourceEntity> player_;
};

}  // namespace game
