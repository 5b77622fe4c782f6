#include "game/data/GameDataSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/loop/MainLoop.h"
#include "framework/event/EventComponent.h"
#include "game/events/OnCoinCountChangedEventArgs.h"
#include "game/events/OnGameFocusChangedEventArgs.h"
#include "tests/game/SpineFixture.h"

namespace game {

static void PrintTo(const PersistenceData& data, std::ostream* out) {
    *out << data.ToJsonText();
}

namespace {

namespace fs = std::filesystem;

constexpr double kLaunchTime = 1700000000.0;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Bytes(text.str());
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class GameDataSystemTest : public testing::SpineFixture {
protected:
    void SetUp() override {
        SpineFixture::SetUp();
        char pattern[] = "/tmp/lanechase-data-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        savePath = folder / "save.dat";
        engine::Application::SetPersistentDataPath(folder.string());
        engine::Application::SetDeviceUniqueIdentifier("device-A");
        // The hub fetches the event service on its first frame.
        RunFrame();
        events()->Subscribe(
            OnCoinCountChangedEventArgs::UniqueId(),
            framework::EventComponent::Handler::Create<&GameDataSystemTest::OnCoinCountChanged>(
                this));
        events()->Subscribe(
            OnGameFocusChangedEventArgs::UniqueId(),
            framework::EventComponent::Handler::Create<&GameDataSystemTest::OnFocusChanged>(this));
    }
    void TearDown() override {
        SpineFixture::TearDown();
        engine::Application::Reset();
        fs::remove_all(folder);
    }

    static framework::EventComponent* events() { return Framework::EventComponent(); }

    GameDataSystem* Start() {
        return SystemBase::New<GameDataSystem>([this] { return now; });
    }
    // Disables the running system (which saves) and starts a new one, as a relaunch does.
    GameDataSystem* Relaunch() {
        GameDataSystem::Get()->RemoveSelf();
        RunFrame();
        return Start();
    }
    std::vector<std::uint8_t> Key() const { return Bytes("device-A"); }
    std::optional<PersistenceData> SavedRecord() const {
        return DecodeSaveBytes(ReadBytes(savePath), Key());
    }

    void OnCoinCountChanged(void*, framework::GameEventArgs& e) {
        coinEvents.push_back(static_cast<OnCoinCountChangedEventArgs&>(e).Count());
    }
    void OnFocusChanged(void*, framework::GameEventArgs& e) {
        focusEvents.push_back(static_cast<OnGameFocusChangedEventArgs&>(e).IsFocus());
        savedWhenFocusEventArrived.push_back(fs::exists(savePath));
    }

    fs::path folder;
    fs::path savePath;
    double now = kLaunchTime;
    std::vector<int> coinEvents;
    std::vector<bool> focusEvents;
    std::vector<bool> savedWhenFocusEventArrived;
};

TEST_F(GameDataSystemTest, FirstLaunchWithoutAFileStartsFromTheDefaults) {
    GameDataSystem* data = Start();

    EXPECT_EQ(GameDataSystem::Get(), data);
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_EQ(data->FirstLaunchGameUnixTime(), kLaunchTime);
    EXPECT_EQ(data->LastLeaveGameUnixTime(), kLaunchTime);
    EXPECT_EQ(data->Level(), 1);
    EXPECT_EQ(data->CurrentLevel(), 1);
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->BoostLevel(), 1);
    EXPECT_EQ(data->DamageLevel(), 1);
    EXPECT_EQ(data->BonusLevel(), 1);
    EXPECT_EQ(data->BestGamePassTime(), 2147483648.0f);
    EXPECT_EQ(data->VariantName(), "Default");
    // Loading writes nothing; the version stays unmarked until the first write.
    EXPECT_FALSE(fs::exists(savePath));
    EXPECT_EQ(data->Data().dataVersion, -1);
}

TEST_F(GameDataSystemTest, ARelaunchLoadsWhatTheLastRunSavedOnTheWayOut) {
    GameDataSystem* data = Start();
    data->IncreaseCoin(120);
    data->IncreaseLevel();
    data->SetIsMute(true);
    data->SetVariantName("B");

    now = kLaunchTime + 3600.0;
    data = Relaunch();
    EXPECT_EQ(data->Coin(), 120);
    EXPECT_EQ(data->Level(), 2);
    EXPECT_TRUE(data->IsMute());
    EXPECT_EQ(data->VariantName(), "B");
    EXPECT_EQ(data->GameLaunchTimes(), 2u);
    EXPECT_EQ(data->FirstLaunchGameUnixTime(), kLaunchTime);
    EXPECT_EQ(data->LastLeaveGameUnixTime(), kLaunchTime);
    EXPECT_EQ(data->Data().dataVersion, GameDataSystem::SaveFileVersion);
}

TEST_F(GameDataSystemTest, AFileWithoutCoinLoadsNoCoinsAndEverythingElse) {
    const std::string text = R"({"dataVersion": 1, "level": 7, "currentLevel": 31,
        "boostLevel": 3, "gameLaunchTimes": 4, "bestGamePassTime": 41.5})";
    std::vector<std::uint8_t> bytes = Bytes(text);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] ^= Key()[i % Key().size()];
    }
    WriteBytes(savePath, bytes);

    GameDataSystem* data = Start();
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->Level(), 7);
    EXPECT_EQ(data->CurrentLevel(), 31);
    EXPECT_EQ(data->BoostLevel(), 3);
    EXPECT_EQ(data->GameLaunchTimes(), 5u);
    EXPECT_EQ(data->BestGamePassTime(), 41.5f);
}

TEST_F(GameDataSystemTest, AFileFromAnotherDeviceLoadsAsANewPlayerAndIsReplaced) {
    engine::Application::SetDeviceUniqueIdentifier("device-B");
    Start()->IncreaseCoin(500);
    GameDataSystem::Get()->RemoveSelf();
    RunFrame();
    ASSERT_TRUE(fs::exists(savePath));

    engine::Application::SetDeviceUniqueIdentifier("device-A");
    GameDataSystem* data = Start();
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_EQ(data->File().LastLoadSource(), SaveFile::LoadSource::None);

    data->SaveData();
    data->OnUpdate(0.0f, 0.0f);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->gameLaunchTimes, 1u);
}

TEST_F(GameDataSystemTest, ARecordOfAnotherVersionKeepsItsValuesAndIsMarkedCurrent) {
    PersistenceData old;
    old.dataVersion = 0;
    old.coin = 42;
    WriteBytes(savePath, EncodeSaveBytes(old, Key()));

    GameDataSystem* data = Start();
    EXPECT_EQ(data->Coin(), 42);
    EXPECT_EQ(data->Data().dataVersion, GameDataSystem::SaveFileVersion);
}

TEST_F(GameDataSystemTest, TheFileIsScrambledOnDevicesAndPlainInTheEditor) {
    struct Case {
        bool editor;
        std::string identifier;
        std::vector<std::uint8_t> key;
    };
    const Case cases[] = {
        {false, "device-A", Bytes("device-A")},
        // No identifier: still scrambled, with the one fixed byte.
        {false, "", {GameDataSystem::kEmptyIdentifierKeyByte}},
        {true, "device-A", {}},
    };
    for (const Case& c : cases) {
        fs::remove(savePath);
        fs::remove(folder / "save.dat.bak");
        engine::Application::SetEditor(c.editor);
        engine::Application::SetDeviceUniqueIdentifier(c.identifier);
        GameDataSystem* data = Start();
        data->IncreaseCoin(77);
        data->RemoveSelf();
        const std::vector<std::uint8_t> expected = EncodeSaveBytes(data->Data(), c.key);
        RunFrame();

        EXPECT_EQ(ReadBytes(savePath), expected) << c.editor << " '" << c.identifier << "'";
        EXPECT_EQ(Start()->Coin(), 77);
        GameDataSystem::Get()->RemoveSelf();
        RunFrame();
    }
    // The editor's file is JSON as it stands.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(savePath))["coin"], 77);
}

TEST_F(GameDataSystemTest, IncreaseCoinClampsAndReportsTheNewCount) {
    struct Case {
        std::int32_t start;
        std::int32_t change;
        std::int32_t coins;
        std::vector<int> events;
    };
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {30, -50, 0, {0}},
        {30, 0, 30, {}},
        {30, 20, 50, {50}},
        {0, -1, 0, {0}},
        {most - 5, 100, most, {most}},
    };
    GameDataSystem* data = Start();
    for (const Case& c : cases) {
        data->ClearSaveData();
        data->IncreaseCoin(c.start);
        RunFrame();
        coinEvents.clear();

        data->IncreaseCoin(c.change);
        EXPECT_TRUE(coinEvents.empty());  // queued for the hub's dispatch
        RunFrame();
        EXPECT_EQ(data->Coin(), c.coins) << c.start << " " << c.change;
        EXPECT_EQ(coinEvents, c.events) << c.start << " " << c.change;
    }
}

TEST_F(GameDataSystemTest, BestGamePassTimeKeepsOnlyABetterPositiveTime) {
    struct Step {
        float set;
        float kept;
    };
    const Step steps[] = {
        {0.0f, 2147483648.0f}, {-3.0f, 2147483648.0f}, {35.2f, 35.2f}, {35.2f, 35.2f},
        {40.0f, 35.2f},        {30.5f, 30.5f},         {0.0f, 30.5f},
    };
    GameDataSystem* data = Start();
    for (const Step& step : steps) {
        data->SetBestGamePassTime(step.set);
        EXPECT_EQ(data->BestGamePassTime(), step.kept) << step.set;
    }
}

TEST_F(GameDataSystemTest, IncreaseLevelLoopsBackToFiveAfterTheMaxLevelCount) {
    struct Case {
        std::optional<std::int32_t> maxLevelCount;
        std::int32_t loopEnd;
    };
    const Case cases[] = {{std::nullopt, 20}, {20, 20}, {8, 8}};
    for (const Case& c : cases) {
        GameDataSystem* data = Start();
        if (c.maxLevelCount) {
            data->SetMaxLevelCountSource([&c] { return *c.maxLevelCount; });
        }
        std::vector<std::int32_t> expected;
        std::int32_t level = 1;
        std::vector<std::int32_t> levels;
        for (int i = 1; i <= 60; ++i) {
            level = level == c.loopEnd ? 5 : level + 1;
            expected.push_back(level);
            data->IncreaseLevel();
            levels.push_back(data->Level());
            ASSERT_EQ(data->CurrentLevel(), 1 + i);
        }
        EXPECT_EQ(levels, expected);
        EXPECT_EQ(levels[c.loopEnd - 2], c.loopEnd);
        EXPECT_EQ(levels[c.loopEnd - 1], 5);

        data->ClearSaveData();
        data->RemoveSelf();
        RunFrame();
    }
}

TEST_F(GameDataSystemTest, UpgradesRaiseTheLevelAndCountBoostAndDamageForTheLevel) {
    GameDataSystem* data = Start();
    EXPECT_EQ(data->UpgradePlayerProperty(PlayerPropertyType::Bonus), 2);
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 0);
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 0);

    EXPECT_EQ(data->UpgradePlayerProperty(PlayerPropertyType::Boost), 2);
    EXPECT_EQ(data->UpgradePlayerProperty(PlayerPropertyType::Boost), 3);
    EXPECT_EQ(data->UpgradePlayerProperty(PlayerPropertyType::Damage), 2);
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 2);
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 1);

    data->ResetCurrentLevelPlayerPropertyUpgradeData();
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 0);
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 0);
    EXPECT_EQ(data->GetPlayerPropertyLevel(PlayerPropertyType::Boost), 3);
    EXPECT_EQ(data->GetPlayerPropertyLevel(PlayerPropertyType::Damage), 2);
    EXPECT_EQ(data->GetPlayerPropertyLevel(PlayerPropertyType::Bonus), 2);
    // Upgrades do not pay.
    EXPECT_EQ(data->Coin(), 0);
}

TEST_F(GameDataSystemTest, AnUnknownPropertyIsAnOutOfRangeErrorNamingTheArgument) {
    GameDataSystem* data = Start();
    const auto unknown = static_cast<PlayerPropertyType>(3);
    const PersistenceData before = data->Data();
    for (int call = 0; call < 2; ++call) {
        try {
            if (call == 0) {
                data->UpgradePlayerProperty(unknown);
            } else {
                data->GetPlayerPropertyLevel(unknown);
            }
            ADD_FAILURE() << call;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("propertyType"), std::string::npos);
        }
    }
    EXPECT_EQ(data->Data(), before);
}

TEST_F(GameDataSystemTest, AThreeSecondFrameCountsOneSecondOfPlayAndOfTheAutosaveTimer) {
    GameDataSystem* data = Start();
    data->OnUpdate(3.0f, 3.0f);
    EXPECT_EQ(data->TotalGameTime(), 1u);

    // 1 s of the 60 s has gone: 58.5 s more save nothing, the next half second saves.
    for (int i = 0; i < 117; ++i) {
        data->OnUpdate(0.5f, 0.5f);
    }
    EXPECT_FALSE(fs::exists(savePath));
    data->OnUpdate(0.5f, 0.5f);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->totalGameTime, 60u);
    EXPECT_EQ(data->TotalGameTime(), 60u);
}

TEST_F(GameDataSystemTest, SaveDataWritesInTheNextUpdateAndRestartsTheInterval) {
    GameDataSystem* data = Start();
    data->OnUpdate(30.0f, 30.0f);  // counts as 1 s
    for (int i = 0; i < 30; ++i) {
        data->OnUpdate(1.0f, 1.0f);
    }
    data->SaveData();
    EXPECT_FALSE(fs::exists(savePath));
    data->OnUpdate(0.0f, 0.0f);
    ASSERT_TRUE(fs::exists(savePath));

    // The autosave that was due 29 s from here now comes 60 s after the request.
    fs::remove(savePath);
    for (int i = 0; i < 59; ++i) {
        data->OnUpdate(1.0f, 1.0f);
    }
    EXPECT_FALSE(fs::exists(savePath));
    data->OnUpdate(1.0f, 1.0f);
    EXPECT_TRUE(fs::exists(savePath));
}

TEST_F(GameDataSystemTest, LosingFocusSavesFirstAndRegainingItOnlyReports) {
    GameDataSystem* data = Start();
    data->IncreaseCoin(9);
    RunFrame();

    now = kLaunchTime + 95.0;
    engine::MainLoop::Instance().NotifyFocusChanged(false);
    EXPECT_EQ(data->LastLeaveGameUnixTime(), kLaunchTime + 95.0);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->coin, 9);
    EXPECT_EQ(SavedRecord()->lastLeaveGameUnixTime, kLaunchTime + 95.0);
    RunFrame();

    fs::remove(savePath);
    now = kLaunchTime + 200.0;
    engine::MainLoop::Instance().NotifyFocusChanged(true);
    RunFrame();
    EXPECT_FALSE(fs::exists(savePath));
    EXPECT_EQ(data->LastLeaveGameUnixTime(), kLaunchTime + 95.0);
    EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
    EXPECT_EQ(savedWhenFocusEventArrived, (std::vector<bool>{true, false}));
}

TEST_F(GameDataSystemTest, ClosingTheWindowSavesThroughTheFocusLossBeforeQuit) {
    // The registry skips disabling its systems while the game quits, so the focus loss the
    // host sends first is what saves.
    Start()->IncreaseCoin(31);
    engine::MainLoop::Instance().NotifyFocusChanged(false);
    engine::MainLoop::Instance().NotifyQuit();
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->coin, 31);
}

TEST_F(GameDataSystemTest, ADisabledSystemSavesOnceAndNoLongerHearsFocusChanges) {
    GameDataSystem* data = Start();
    data->IncreaseCoin(5);
    data->RemoveSelf();
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->coin, 5);
    RunFrame();

    fs::remove(savePath);
    focusEvents.clear();
    engine::MainLoop::Instance().NotifyFocusChanged(false);
    RunFrame();
    EXPECT_FALSE(fs::exists(savePath));
    EXPECT_TRUE(focusEvents.empty());
}

TEST_F(GameDataSystemTest, ClearSaveDataThenAnAutosaveWritesADefaultRecord) {
    GameDataSystem* data = Start();
    data->IncreaseCoin(10);
    data->UpgradePlayerProperty(PlayerPropertyType::Boost);
    data->ClearSaveData();
    for (int i = 0; i < 60; ++i) {
        data->OnUpdate(1.0f, 1.0f);
    }

    PersistenceData expected;
    expected.dataVersion = 1;
    expected.totalGameTime = 60;
    EXPECT_EQ(SavedRecord(), expected);
}

TEST_F(GameDataSystemTest, ADamagedSaveFileLoadsTheBackupOfTheWriteBefore) {
    GameDataSystem* data = Start();
    data->IncreaseCoin(10);
    data = Relaunch();
    data->IncreaseCoin(15);
    data->SaveData();
    data->OnUpdate(0.0f, 0.0f);
    GameDataSystem::Get()->RemoveSelf();
    RunFrame();
    fs::resize_file(savePath, fs::file_size(savePath) / 2);

    data = Start();
    EXPECT_EQ(data->File().LastLoadSource(), SaveFile::LoadSource::Backup);
    EXPECT_EQ(data->Coin(), 25);
    EXPECT_EQ(data->GameLaunchTimes(), 3u);
}

TEST_F(GameDataSystemTest, KeyBytesAreTheIdentifiersUtf8BytesOrOneFixedByte) {
    EXPECT_EQ(GameDataSystem::KeyBytesFor(""),
              std::vector<std::uint8_t>{GameDataSystem::kEmptyIdentifierKeyByte});
    EXPECT_EQ(GameDataSystem::KeyBytesFor("ab\xc3\xa9"),
              (std::vector<std::uint8_t>{'a', 'b', 0xc3, 0xa9}));
}

}  // namespace
}  // namespace game
