#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CallbackList.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

// A button that shows one of two icons (sound on, sound off). The icons are loaded when the
// toggle wakes; a state set before its icon has arrived shows once it does.
class ToggleButton : public engine::Behaviour {
public:
    engine::Image* ButtonImage() const;
    // The button's click event; empty without a button.
    engine::CallbackList<>* OnClick() const;
    void On();
    void Off();
    // Which icon was asked for last: true for on, false for off, unset before the first call.
    bool IsOn() const { return state_ == State::On; }

    engine::Button* GetButton() const { return button_; }
    engine::Image* ToggleIconImage() const { return toggleIconImage_; }
    const engine::AssetRef<engine::SpriteAsset>& OnSprite() const { return onSprite_; }
    const engine::AssetRef<engine::SpriteAsset>& OffSprite() const { return offSprite_; }

    static constexpr auto Fields() {
        using S = ToggleButton;
        return std::make_tuple(engine::Field("button", &S::button_),
                               engine::Field("toggleIconImage", &S::toggleIconImage_),
                               engine::Field("onSprite", &S::onSprite_),
                               engine::Field("offSprite", &S::offSprite_));
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    enum class State { Unset, On, Off };
    struct LoadedSprite {
        int resourceId = -1;
        engine::SpriteAsset* asset = nullptr;
    };

    void Load(const engine::AssetRef<engine::SpriteAsset>& path, LoadedSprite& loaded);
    void Show();

    engine::Button* button_ = nullptr;
    engine::Image* toggleIconImage_ = nullptr;
    engine::AssetRef<engine::SpriteAsset> onSprite_;
    engine::AssetRef<engine::SpriteAsset> offSprite_;
    LoadedSprite onLoaded_;
    LoadedSprite offLoaded_;
    State state_ = State::Unset;
};

}  // namespace game
