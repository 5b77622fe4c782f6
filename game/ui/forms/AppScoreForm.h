#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "game/data/StoreLinkSetting.h"
#include "game/ui/GameUIFormLogic.h"

namespace engine {
class Graphic;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The rating window: five stars to tap and a submit and a cancel line. A player who gives
// four or five stars is sent to the game's store page; fewer stars only close the window.
// The store page's address comes from a settings asset and is opened only when it is an
// https address.
class AppScoreForm : public GameUIFormLogic {
public:
    static constexpr int kStarCount = 5;
    // Above this many stars the store page opens.
    static constexpr int kStoreLinkMinExclusiveStars = 3;
    static constexpr float kPopSeconds = 0.3f;

    int FormType() const override;

    // Lights the first count stars (1-based) and dims the rest.
    void SetActiveStarCount(int count);
    int CurrentActiveStarCount() const { return currentActiveStarCount_; }
    // Opens the configured store page; refuses, with a log line naming the address, anything
    // that is not an https address, and says so when the setting has not been loaded.
    void OpenStoreLink();
    // What a tap on the submit line does: the store page above three stars, then close.
    void Submit();
    // Whether the address may be opened: "https://" followed by a host, nothing that could be
    // read as a second argument or a control character.
    static bool IsOpenableStoreUrl(const std::string& url);
    // The loaded setting; null until it has arrived.
    const StoreLinkSetting* StoreLink() const;

    engine::RectTransform* WindowRoot() const { return windowRoot_; }
    const std::vector<engine::Graphic*>& StarImages() const { return starImages_; }
    engine::Text* SubmitText() const { return submitText_; }
    engine::Text* CancelText() const { return cancelText_; }
    const engine::Color& DeActiveStarColor() const { return deActiveStarColor_; }
    const engine::Color& ActiveStarColor() const { return activeStarColor_; }

    static constexpr auto Fields() {
        using S = AppScoreForm;
        return std::tuple_cat(
            GameUIFormLogic::Fields(),
            std::make_tuple(engine::Field("windowRoot", &S::windowRoot_),
                            engine::Field("starImages", &S::starImages_),
                            engine::Field("submitText", &S::submitText_),
                            engine::Field("cancelText", &S::cancelText_),
                            engine::Field("deActiveStarColor", &S::deActiveStarColor_),
                            engine::Field("activeStarColor", &S::activeStarColor_),
                            engine::Field("storeLinkSetting", &S::storeLinkSetting_)));
    }

protected:
    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnClose(bool isShutdown, void* userData) override;
    void OnDestroy() override;

private:
    using StoreLinkAsset = engine::SettingsAsset<StoreLinkSetting>;

    void LoadStoreLink();

    engine::RectTransform* windowRoot_ = nullptr;
    std::vector<engine::Graphic*> starImages_;
    engine::Text* submitText_ = nullptr;
    engine::Text* cancelText_ = nullptr;
    engine::Color deActiveStarColor_ = engine::Color::White();
    engine::Color activeStarColor_ = engine::Color::White();
    engine::AssetRef<StoreLinkAsset> storeLinkSetting_;
    int currentActiveStarCount_ = 0;
    int storeLinkResourceId_ = -1;
    StoreLinkAsset* storeLink_ = nullptr;
    bool listenersAdded_ = false;
    engine::TweenHandle pop_;
};

}  // namespace game
