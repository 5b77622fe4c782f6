#include "game/ui/widgets/ClickAudioPlayer.h"

#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/GameDataSystem.h"
#include "game/sound/GameSoundSystem.h"
#include "game/utility/ResourceUtility.h"

namespace game {

void ClickAudioPlayer::Awake() {
    if (clip_.Empty()) {
        return;
    }
    resourceId_ = ResourceUtility::LoadAssetWithAbsolutePath<engine::AudioClipAsset>(
        clip_.Path(), [this](engine::AudioClipAsset* asset) { OnClipLoaded(asset); });
}

void ClickAudioPlayer::OnClipLoaded(engine::AudioClipAsset* asset) {
    resourceId_ = -1;
    if (asset == nullptr) {
        return;
    }
    try {
        loadedClip_ = asset->CreateClip(clip_.Path());
    } catch (const std::exception& e) {
        engine::Log::Warning("click sound " + clip_.Path() + " cannot play: " + e.what());
    }
    // The clip holds its own samples, so the asset can go back at once.
    ResourceUtility::UnLoadAsset(asset);
    if (loadedClip_ == nullptr) {
        return;
    }
    audioSource_ = GetGameObject().AddComponent<engine::AudioSource>();
    sound_ = SoundProperty(soundId_, loadedClip_.get(), kVolume);
    player_ = std::make_unique<GameAudioSourceEntity>(audioSource_);
    player_->SetSoundProperty(&sound_);
}

void ClickAudioPlayer::OnDestroy() {
    ResourceUtility::TryStopLoadingResource(resourceId_);
    // The clip goes with this component; the source must not hold on to it.
    if (audioSource_ != nullptr) {
        audioSource_->SetClip(nullptr);
    }
}

void ClickAudioPlayer::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    const auto* button = GetGameObject().GetComponent<engine::Button>();
    if (button != nullptr && !button->IsInteractable()) {
        return;
    }
    Play();
}

void ClickAudioPlayer::Play() {
    const GameDataSystem* data = GameDataSystem::Get();
    if (data != nullptr && data->IsMute()) {
        return;
    }
    // The game's sound set has the say when it knows the id; the own clip serves otherwise.
    if (GameSoundSystem* sounds = GameSoundSystem::Get();
        sounds != nullptr && sounds->HasSound(soundId_)) {
        sounds->Play(soundId_);
        return;
    }
    if (player_ != nullptr) {
        player_->Play();
    }
}

}  // namespace game
