/*
 * Switches one image between two sprites as the state changes. Awake starts both loads, and each
 * arrival stores its asset and redraws through Show, the same step On and Off end with, so loads
 * and state changes may come in either order. OnDestroy gives up both loads and resets their
 * slots.
 */
#include "game/ui/widgets/ToggleButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/utility/ResourceUtility.h"

namespace game {

engine::Image* ToggleButton::ButtonImage() const {
    return button_ != nullptr ? dynamic_cast<engine::Image*>(button_->TargetGraphic()) : nullptr;
}

engine::CallbackList<>* ToggleButton::OnClick() const {
    return button_ != nullptr ? &button_->OnClick() : nullptr;
}

void ToggleButton::Awake() {
    Load(onSprite_, onLoaded_);
    Load(offSprite_, offLoaded_);
}

void ToggleButton::Load(const engine::AssetRef<engine::SpriteAsset>& path, LoadedSprite& loaded) {
    if (path.Empty()) {
        return;
    }
    // The callback can run after this call has returned, so it keeps the address of the member
    // slot, not the reference parameter's name.
    LoadedSprite* slot = &loaded;
    loaded.resourceId = ResourceUtility::LoadAssetWithAbsolutePath<engine::SpriteAsset>(
        path.Path(), [this, slot](engine::SpriteAsset* asset) {
            slot->resourceId = -1;
            slot->asset = asset;
            Show();
        });
}

void ToggleButton::OnDestroy() {
    for (LoadedSprite* loaded : {&onLoaded_, &offLoaded_}) {
        ResourceUtility::TryStopLoadingResource(loaded->resourceId);
        ResourceUtility::UnLoadAsset(loaded->asset);
        *loaded = {};
    }
}

void ToggleButton::On() {
    state_ = State::On;
    Show();
}

void ToggleButton::Off() {
    state_ = State::Off;
    Show();
}

void ToggleButton::Show() {
    // A sprite that arrives before the first On or Off is stored but not drawn, so the image keeps
    // what it had.
    if (toggleIconImage_ == nullptr || state_ == State::Unset) {
        return;
    }
    const bool on = state_ == State::On;
    toggleIconImage_->SetSpritePath((on ? onSprite_ : offSprite_).Path());
    // The asset is null while its load is still running; the load's callback comes back through
    // here with the real one.
    toggleIconImage_->SetSprite((on ? onLoaded_ : offLoaded_).asset);
}

}  // namespace game
