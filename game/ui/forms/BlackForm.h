#pragma once

#include <tuple>

#include "engine/tween/Tween.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The full-screen black fade and input blocker above everything else. Opened once at
// start-up, it stays open; the fade and the blocker are switched through UIUtility.
class BlackForm : public GameUIFormLogic {
public:
    int FormType() const override;

    // Shows the image and turns it opaque black, at once or over duration real seconds.
    void ShowBlackMask(float duration);
    // Hides the image at once, or fades it to transparent over duration real seconds first.
    void HideBlackMask(float duration);
    // Shows or hides the full-screen input blocker.
    void EnableBlock(bool enable);

    engine::Image* BlackImage() const { return blackImage_; }
    engine::GameObject* BlockGameObject() const { return blockGameObject_; }

    static constexpr auto Fields() {
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(engine::Field("blackImage", &BlackForm::blackImage_),
                            engine::Field("blockGameObject", &BlackForm::blockGameObject_)));
    }

protected:
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    void FadeTo(float alpha, float duration, bool disableAtEnd);

    engine::Image* blackImage_ = nullptr;
    engine::GameObject* blockGameObject_ = nullptr;
    engine::TweenHandle colorTween_;
};

}  // namespace game
