#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/event/EventComponent.h"
#include "game/data/UpgradePriceTable.h"
#include "game/events/OnCoinCountChangedEventArgs.h"
#include "game/events/PlayerTouchEvents.h"
#include "game/kernel/CoroutineSystem.h"
#include "game/ui/forms/HomeForm.h"
#include "game/ui/forms/PlayerPropertyUpgradeButton.h"
#include "game/ui/widgets/UIGrayHandler.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/game/ui/forms/PopupTestSupport.h"

namespace game::testing {

// The shipped home, guide and coin screens over the popup fixture's world, with the grey
// material, the routine runner and a price table of the test's own. Counts the coin events
// and the player's touch-downs that reach the hub.
class HomeScreenFixture : public PopupFixture {
protected:
    // The table's rows 1.. in order: the price of going from level 1, 2, ... to the next.
    static constexpr std::initializer_list<int> kPrices = {30, 60, 80, 90, 150};

    void SetUp() override {
        PopupFixture::SetUp();
        SystemBase::New<CoroutineSystem>();
        UsePrices(kPrices);
        auto grey = Run(UIUtility::LoadGrayMaterialAsync());
        ASSERT_TRUE(grey->done && grey->value && *grey->value != nullptr);
        auto* hub = framework::FrameworkEntry::Get<framework::EventComponent>();
        using Handler = framework::EventComponent::Handler;
        hub->Subscribe(OnCoinCountChangedEventArgs::UniqueId(),
                       Handler::Create<&HomeScreenFixture::OnCoinEvent>(this));
        hub->Subscribe(OnPlayerTouchDownEventArgs::UniqueId(),
                       Handler::Create<&HomeScreenFixture::OnTouchDown>(this));
    }

    static void UsePrices(std::initializer_list<int> prices) {
        test::TableBytes bytes;
        bytes.Int32(static_cast<std::int32_t>(prices.size()));
        int id = 1;
        for (const int price : prices) {
            bytes.Int32(id++).Int32(price);
        }
        UpgradePriceTable::Parse(bytes.Bytes());
    }

    // The save's levels and coins as a player who got there would have them.
    void SetProperty(PlayerPropertyType type, int level) {
        while (data->GetPlayerPropertyLevel(type) < level) {
            data->UpgradePlayerProperty(type);
        }
        data->ResetCurrentLevelPlayerPropertyUpgradeData();
    }
    void SetCoins(int coins) {
        data->IncreaseCoin(coins - data->Coin());
        RunFrame();
        coinEvents.clear();
    }

    // Opens the home screen and runs frames until its panels are in.
    HomeForm* OpenHome() {
        HomeForm* home = Open<HomeForm>(UIFormType::HomeForm());
        for (int i = 0; i < 120 && home != nullptr && !home->OpenAnimComplete(); ++i) {
            RunFrame();
        }
        EXPECT_TRUE(home != nullptr && home->OpenAnimComplete());
        return home;
    }

    static PlayerPropertyUpgradeButton* Card(const HomeForm* home, PlayerPropertyType type) {
        for (PlayerPropertyUpgradeButton* card : home->UpgradeButtons()) {
            if (card->PropertyType() == type) {
                return card;
            }
        }
        ADD_FAILURE() << "no card for property " << static_cast<int>(type);
        return nullptr;
    }
    static bool Grey(const PlayerPropertyUpgradeButton* card) {
        return card->GrayHandler() != nullptr && card->GrayHandler()->IsGray();
    }
    // The middle of the object's rect on the screen.
    static engine::Vector2 CentreOf(const engine::Component* component) {
        const auto* rect = component->GetGameObject().GetComponent<engine::RectTransform>();
        const engine::Rect screen = rect->ScreenRect();
        return screen.Position() + screen.Size() * 0.5f;
    }
    // A point of open road between the home screen's title and its cards.
    static engine::Vector2 RoadPoint() { return {540.0f, 1100.0f}; }

    void OnCoinEvent(void*, framework::GameEventArgs& e) {
        coinEvents.push_back(static_cast<OnCoinCountChangedEventArgs&>(e).Count());
    }
    void OnTouchDown(void*, framework::GameEventArgs&) { ++touchDowns; }

    std::vector<int> coinEvents;
    int touchDowns = 0;
};

}  // namespace game::testing
