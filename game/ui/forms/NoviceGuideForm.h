#pragma once

#include <tuple>

#include "engine/tween/Tween.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The first-upgrade guide over the home screen: everything but a copy of the Boost card is
// shaded, and a hand keeps pointing at that card. Its tap buys the Boost upgrade through the
// home screen's own card, marks the guide as done in the save and closes the guide, also when
// the coins fall short and nothing is bought.
class NoviceGuideForm : public GameUIFormLogic {
public:
    // Seconds for one way of the hand's motion.
    static constexpr float kHandMoveSeconds = 0.5f;

    int FormType() const override;

    // Level and next price of Boost, the way the home screen's card shows them.
    void RefreshBaseInfos();
    // What a tap on the guide's card does.
    void OnClickGuideButton();

    engine::Button* GuideBoostUpgradeButton() const { return guideBoostUpgradeButton_; }
    engine::Text* LevelText() const { return levelText_; }
    engine::Text* PriceText() const { return priceText_; }
    engine::RectTransform* GuideIconRootTransform() const { return guideIconRootTransform_; }
    engine::RectTransform* GuideIconUpTransform() const { return guideIconUpTransform_; }
    engine::RectTransform* GuideIconBottomTransform() const { return guideIconBottomTransform_; }

    static constexpr auto Fields() {
        using S = NoviceGuideForm;
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(
                engine::Field("guideBoostUpgradeButton", &S::guideBoostUpgradeButton_),
                engine::Field("levelText", &S::levelText_),
                engine::Field("priceText", &S::priceText_),
                engine::Field("guideIconRootTransform", &S::guideIconRootTransform_),
                engine::Field("guideIconUpTransform", &S::guideIconUpTransform_),
                engine::Field("guideIconBottomTransform", &S::guideIconBottomTransform_)));
    }

protected:
    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    // Lays the guide's card over the home screen's Boost card, wherever the layout put it.
    void CoverHomeBoostButton();
    void StartHandMotion();

    engine::Button* guideBoostUpgradeButton_ = nullptr;
    engine::Text* levelText_ = nullptr;
    engine::Text* priceText_ = nullptr;
    engine::RectTransform* guideIconRootTransform_ = nullptr;
    engine::RectTransform* guideIconUpTransform_ = nullptr;
    engine::RectTransform* guideIconBottomTransform_ = nullptr;
    engine::TweenHandle handMotion_;
    bool tapRegistered_ = false;
};

}  // namespace game
