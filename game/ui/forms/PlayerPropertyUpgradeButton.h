#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/Record.h"
#include "game/data/PlayerPropertyType.h"
#include "game/ui/StaticUIElement.h"

namespace engine {
class Button;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class UIGrayHandler;

// One upgrade card of the home screen: the property's level and the coin price of its next
// level, greyed out while the coins fall short. A tap with enough coins pays, raises the
// level, reports the purchase and makes the player car hop. A grey card can still be pressed;
// the press then does nothing.
class PlayerPropertyUpgradeButton : public StaticUIElement {
public:
    // "LEVEL 3".
    static std::string LevelText(int level);
    // The coins the next upgrade from level costs: the price table's row for level, or its
    // last row for a level past the table's end. Throws the table's error for a level the
    // table lacks even so.
    static int PriceForLevel(int level);

    PlayerPropertyType PropertyType() const { return propertyType_; }
    engine::Button* Button() const { return button_; }
    int CurrentPrice() const { return currentPrice_; }
    // The saved coins cover the current price.
    bool CanUpgradeByCoin() const;

    void Refresh();
    // Level and price from the save data.
    void RefreshBaseInfos();
    // Grey while the coins fall short of the current price.
    void RefreshUIGrayStatus();
    // Shows the price part and the grey state that goes with it.
    void SetAsCoinPurchaseView();
    // What a tap does: with enough coins, pays the current price, raises the level, reports it
    // and plays the upgrade effects; without, nothing.
    void OnClickUpgrade();
    // The purchase's feedback: the card's effects and the player car's hop.
    void OnPropertyUpgraded();

    engine::Text* LevelTextComponent() const { return levelText_; }
    engine::Text* PriceText() const { return priceText_; }
    engine::GameObject* CoinInfoRootGameObject() const { return coinInfoRootGameObject_; }
    UIGrayHandler* GrayHandler() const { return uiGrayHandler_; }
    const std::vector<engine::ParticleSystem*>& UpgradeFxs() const { return upgradeFxs_; }

    void OnInit(void* userData) override;
    void OnOpen(void* userData) override;
    void OnDepthChanged(int sortingOrder) override;

    static constexpr auto Fields() {
        using S = PlayerPropertyUpgradeButton;
        return std::tuple_cat(
            StaticUIElement::Fields(),
            std::make_tuple(engine::Field("propertyType", &S::propertyType_),
                            engine::Field("levelText", &S::levelText_),
                            engine::Field("priceText", &S::priceText_),
                            engine::Field("button", &S::button_),
                            engine::Field("coinInfoRootGameObject", &S::coinInfoRootGameObject_),
                            engine::Field("uiGrayHandler", &S::uiGrayHandler_),
                            engine::Field("upgradeFxs", &S::upgradeFxs_)));
    }

private:
    PlayerPropertyType propertyType_ = PlayerPropertyType::Boost;
    engine::Text* levelText_ = nullptr;
    engine::Text* priceText_ = nullptr;
    engine::Button* button_ = nullptr;
    engine::GameObject* coinInfoRootGameObject_ = nullptr;
    UIGrayHandler* uiGrayHandler_ = nullptr;
    std::vector<engine::ParticleSystem*> upgradeFxs_;
    int currentPrice_ = 0;
    bool tapRegistered_ = false;
};

}  // namespace game
