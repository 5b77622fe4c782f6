#pragma once

#include <tuple>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class Text;
}

namespace framework {
class GameEventArgs;
}

namespace game {

class MoveInAndOutPanel;
class PlayerPropertyUpgradeButton;

// The home screen over a level that waits to start: panels slide in with one upgrade card per
// player property and an invitation to tap the road to start. The cards can only be pressed
// once the slide-in has finished; the pre-start node slides the screen out on the first touch
// of the road.
class HomeForm : public GameUIFormLogic {
public:
    static constexpr float kTapToStartFadeSeconds = 0.4f;

    int FormType() const override;

    // Disables the cards and slides every panel out; the form closes when the last panel is
    // out (at once without panels).
    void CloseAnimation();

    const std::vector<MoveInAndOutPanel*>& MovementPanels() const { return movementPanels_; }
    const std::vector<PlayerPropertyUpgradeButton*>& UpgradeButtons() const {
        return upgradeButtons_;
    }
    engine::Text* TapToStartText() const { return tapToStartText_; }
    // Set once the slide-in has finished; cleared by CloseAnimation.
    bool OpenAnimComplete() const { return openAnimComplete_; }

    static constexpr auto Fields() {
        using S = HomeForm;
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(engine::Field("movementPanels", &S::movementPanels_),
                            engine::Field("upgradeButtons", &S::upgradeButtons_),
                            engine::Field("tapToStartText", &S::tapToStartText_)));
    }

protected:
    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    void OnCoinCountChanged(void* sender, framework::GameEventArgs& e);
    void OnSlideInComplete();
    void EnableButtons(bool enable);
    void FadeTapToStartText(float alpha);
    void Unsubscribe();

    std::vector<MoveInAndOutPanel*> movementPanels_;
    std::vector<PlayerPropertyUpgradeButton*> upgradeButtons_;
    engine::Text* tapToStartText_ = nullptr;
    bool openAnimComplete_ = false;
    bool subscribed_ = false;
    engine::TweenHandle textFade_;
};

}  // namespace game
