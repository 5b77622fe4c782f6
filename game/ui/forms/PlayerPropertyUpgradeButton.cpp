/*
 * Drives one upgrade card, from reading the saved level to paying for the next one.
 * RefreshBaseInfos reads the level and keeps its price in currentPrice_; the grey state, the coin
 * check and the payment work from that kept price, so it has to be refreshed before them. A tap
 * takes the coins, raises the level, reports it, plays the effects and then refreshes the card.
 */
#include "game/ui/forms/PlayerPropertyUpgradeButton.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/car/LevelCarSystem.h"
#include "game/car/player/PlayerCarUpgradeEffect.h"
#include "game/data/GameDataSystem.h"
#include "game/data/UpgradePriceTable.h"
#include "game/report/ReportEventSystem.h"
#include "game/ui/widgets/UIGrayHandler.h"

namespace game {

std::string PlayerPropertyUpgradeButton::LevelText(int level) {
    return "LEVEL " + std::to_string(level);
}

int PlayerPropertyUpgradeButton::PriceForLevel(int level) {
    // Row L prices the step from level L to L + 1.
    return UpgradePriceTable::GetValueOrClampToMaxIdValue(level).Price();
}

// Until the first refresh the kept price is 0; without game data nothing counts as affordable.
bool PlayerPropertyUpgradeButton::CanUpgradeByCoin() const {
    const GameDataSystem* data = GameDataSystem::Get();
    return data != nullptr && data->Coin() >= currentPrice_;
}

void PlayerPropertyUpgradeButton::OnInit(void* userData) {
    StaticUIElement::OnInit(userData);
    if (button_ != nullptr && !tapRegistered_) {
        // Set once, so a repeated init does not stack listeners and charge twice for one tap.
        tapRegistered_ = true;
        button_->OnClick().AddListener([this] { OnClickUpgrade(); });
    }
    for (engine::ParticleSystem* fx : upgradeFxs_) {
        if (fx == nullptr) {
            continue;
        }
        // They play only for a purchase, once each time.
        fx->Main().playOnAwake = false;
        fx->Main().looping = false;
        // Switching off playOnAwake does not end an effect that is already playing, so it is
        // stopped and its particles are cleared as well.
        fx->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
}

void PlayerPropertyUpgradeButton::OnOpen(void* userData) {
    StaticUIElement::OnOpen(userData);
    RefreshBaseInfos();
    SetAsCoinPurchaseView();
}

void PlayerPropertyUpgradeButton::OnDepthChanged(int sortingOrder) {
    // The effects draw over the card.
    for (engine::ParticleSystem* fx : upgradeFxs_) {
        if (fx != nullptr) {
            // Derived from the given order, not from the old value, so repeated changes do not add
            // up: a card at 20 has its effects at 21.
            fx->Renderer().sortingOrder = sortingOrder + 1;
        }
    }
}

void PlayerPropertyUpgradeButton::Refresh() {
    RefreshBaseInfos();
    RefreshUIGrayStatus();
}

void PlayerPropertyUpgradeButton::RefreshBaseInfos() {
    const GameDataSystem* data = GameDataSystem::Get();
    const int level = data != nullptr ? data->GetPlayerPropertyLevel(propertyType_) : 0;
    if (levelText_ != nullptr) {
        levelText_->SetText(LevelText(level));
    }
    currentPrice_ = PriceForLevel(level);
    if (priceText_ != nullptr) {
        priceText_->SetText(std::to_string(currentPrice_));
    }
}

void PlayerPropertyUpgradeButton::RefreshUIGrayStatus() {
    if (uiGrayHandler_ != nullptr) {
        uiGrayHandler_->SetGray(!CanUpgradeByCoin());
    }
}

void PlayerPropertyUpgradeButton::SetAsCoinPurchaseView() {
    if (coinInfoRootGameObject_ != nullptr) {
        coinInfoRootGameObject_->SetActive(true);
    }
    RefreshUIGrayStatus();
}

void PlayerPropertyUpgradeButton::OnClickUpgrade() {
    GameDataSystem* data = GameDataSystem::Get();
    if (data == nullptr || data->Coin() < currentPrice_) {
        return;
    }
    // With 250 coins and a price of 100 this adds -100 and leaves 150, the balance the report then
    // reads. The payment must come before RefreshBaseInfos, which replaces the price with that of
    // the new level.
    data->IncreaseCoin(-currentPrice_);
    const int newLevel = data->UpgradePlayerProperty(propertyType_);
    if (ReportEventSystem* report = ReportEventSystem::Get()) {
        report->ReportUpgrade(data->Level(), propertyType_, newLevel, data->Coin());
    }
    OnPropertyUpgraded();
    // The grey states of every card follow with the coin event.
    RefreshBaseInfos();
}

void PlayerPropertyUpgradeButton::OnPropertyUpgraded() {
    for (engine::ParticleSystem* fx : upgradeFxs_) {
        if (fx != nullptr) {
            fx->Play(true);
        }
    }
    const LevelCarSystem* cars = LevelCarSystem::Get();
    PlayerCarUpgradeEffect::TryAddEffect(cars != nullptr ? cars->PlayerCar() : nullptr);
}

}  // namespace game
