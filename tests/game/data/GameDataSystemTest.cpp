/*
 * Runs the game data system inside the test spine with a temporary save folder, a fixed device
 * identifier and a clock the test sets by hand. Tests change the player's data through the system,
 * let it save by request, by autosave, on focus loss or on removal, and then decode the file or
 * start a second system to see what survived. Later tests plant broken or out-of-range records and
 * check the mended values, the copy set aside and the exact warning. Coin and focus events are
 * queued, so a frame has to run before the fixture's handlers see them.
 */
#include "game/data/GameDataSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/loop/MainLoop.h"
#include "framework/event/EventComponent.h"
#include "game/events/OnCoinCountChangedEventArgs.h"
#include "game/events/OnGameFocusChangedEventArgs.h"
#include "game/kernel/GameFailure.h"
#include "tests/game/SpineFixture.h"

namespace game {

// Shows a record as JSON when a comparison fails; it stays outside the unnamed namespace so that
// GoogleTest can find it.
static void PrintTo(const PersistenceData& data, std::ostream* out) {
    *out << data.ToJsonText();
}

namespace {

namespace fs = std::filesystem;

constexpr double kLaunchTime = 1700000000.0;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Binary mode matters because a scrambled file can hold arbitrary byte values.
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

// The identifier set here doubles as the key that Key() and SavedRecord() use. A test that
// switches to another identifier has to switch back before it reads the file through
// SavedRecord().
class GameDataSystemTest : public testing::SpineFixture {
protected:
    // The base fixture comes up first because the event service subscribed to below belongs to it.
    // The path and the identifier are set before a test can start the system.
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
    // The base fixture goes down first, while the folder and the application settings it may still
    // use are there.
    void TearDown() override {
        SpineFixture::TearDown();
        engine::Application::Reset();
        fs::remove_all(folder);
    }

    static framework::EventComponent* events() { return Framework::EventComponent(); }

    // The clock reads the fixture's field on each call, so assigning now moves the time for a
    // system that is already running.
    GameDataSystem* Start() {
        return SystemBase::New<GameDataSystem>([this] { return now; });
    }
    // Disables the running system (which saves) and starts a new one, as a relaunch does.
    GameDataSystem* Relaunch() {
        // The old system saves as it is removed, and the frame lets the hub finish with it before
        // a new one starts. Use the returned pointer afterwards, not the one from before.
        GameDataSystem::Get()->RemoveSelf();
        RunFrame();
        return Start();
    }
    std::vector<std::uint8_t> Key() const { return Bytes("device-A"); }
    // Looks at the save file alone and not at the backup. The result is empty when the bytes do
    // not decode with the fixture's key.
    std::optional<PersistenceData> SavedRecord() const {
        return DecodeSaveBytes(ReadBytes(savePath), Key());
    }

    void OnCoinCountChanged(void*, framework::GameEventArgs& e) {
        coinEvents.push_back(static_cast<OnCoinCountChangedEventArgs&>(e).Count());
    }
    void OnFocusChanged(void*, framework::GameEventArgs& e) {
        focusEvents.push_back(static_cast<OnGameFocusChangedEventArgs&>(e).IsFocus());
        // Notes whether the file existed when the event arrived, which is how the order of saving
        // and reporting is checked.
        savedWhenFocusEventArrived.push_back(fs::exists(savePath));
    }

    fs::path folder;
    fs::path savePath;
    double now = kLaunchTime;
    std::vector<int> coinEvents;
    std::vector<bool> focusEvents;
    std::vector<bool> savedWhenFocusEventArrived;
};

// Starting counts as a launch, so the counter goes from 0 to 1, and both times are stamped with
// the clock.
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
    // This is 2 to the power of 31, which a float holds exactly. It means that no best time is set
    // yet, and nearly any real time beats it.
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

    // The clock moves before the old system is removed, yet the last leave time read back is still
    // the first launch time. Removal saves the record without stamping that time; losing focus is
    // what stamps it.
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
    // The text leaves out the coin key on purpose, so that field has to keep its default while the
    // others are read. The launch count of 4 becomes 5 because starting adds one.
    const std::string text = R"({"dataVersion": 1, "level": 7, "currentLevel": 31,
        "boostLevel": 3, "gameLaunchTimes": 4, "bestGamePassTime": 41.5})";
    std::vector<std::uint8_t> bytes = Bytes(text);
    // Scrambles by hand, without the encoder, so the file format itself is pinned: byte i is XORed
    // with key byte i modulo the key length. The key has 8 bytes, so byte 8 meets the first key
    // byte again.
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
    // Leaves a valid file with 500 coins, but scrambled with the other identifier.
    Start()->IncreaseCoin(500);
    GameDataSystem::Get()->RemoveSelf();
    RunFrame();
    ASSERT_TRUE(fs::exists(savePath));

    engine::Application::SetDeviceUniqueIdentifier("device-A");
    GameDataSystem* data = Start();
    // With the wrong key the record cannot be read, so the 500 coins are gone and the count starts
    // at 1 again.
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->GameLaunchTimes(), 1u);
    EXPECT_EQ(data->File().LastLoadSource(), SaveFile::LoadSource::None);

    data->SaveData();
    data->OnUpdate(0.0f, 0.0f);
    ASSERT_TRUE(SavedRecord());
    // Decoding with the fixture's key succeeds now, which shows that the new player's record took
    // the place of the other device's file.
    EXPECT_EQ(SavedRecord()->gameLaunchTimes, 1u);
}

// An older version number is no reason to drop the values. The version is marked as current while
// loading, before a write; on a first launch without a file it stays at -1 until the write.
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
    // The editor case has to stay last, because the JSON check after the loop parses the file that
    // the final pass leaves behind.
    const Case cases[] = {
        {false, "device-A", Bytes("device-A")},
        // No identifier: still scrambled, with the one fixed byte.
        {false, "", {GameDataSystem::kEmptyIdentifierKeyByte}},
        {true, "device-A", {}},
    };
    for (const Case& c : cases) {
        // The backup goes as well as the save file, so a case cannot start from the record of the
        // one before.
        fs::remove(savePath);
        fs::remove(folder / "save.dat.bak");
        engine::Application::SetEditor(c.editor);
        engine::Application::SetDeviceUniqueIdentifier(c.identifier);
        GameDataSystem* data = Start();
        data->IncreaseCoin(77);
        data->RemoveSelf();
        // Taken after the removal, which saves and marks the version, and before the frame, after
        // which the old system is no longer used.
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
    // In order: 30 - 50 stops at 0; a change of 0 sends no event; 30 + 20 gives 50; taking from 0
    // leaves 0 but still sends an event; and most - 5 + 100 would overflow 32 bits, so it stops at
    // the largest value.
    const Case cases[] = {
        {30, -50, 0, {0}},
        {30, 0, 30, {}},
        {30, 20, 50, {50}},
        {0, -1, 0, {0}},
        {most - 5, 100, most, {most}},
    };
    GameDataSystem* data = Start();
    for (const Case& c : cases) {
        // Clearing brings the coins back to 0, so adding the start value sets it exactly. The
        // frame then delivers the event of that setup step, and it is dropped before the change
        // under test.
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
    // The steps build on one another. 0 and -3 are turned away although they are smaller than the
    // stored time, 40 is slower than 35.2, and 30.5 is faster and replaces it.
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
    // Without a source the loop ends at level 20, the same as with a source that gives 20. A
    // source that gives 8 shows that the number is really taken from it.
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
            // The expected level goes up to the loop end and then back to 5, not to 1. With 8 as
            // the end it runs 2, 3 and so on to 8, then 5, 6, 7, 8 and 5 again.
            level = level == c.loopEnd ? 5 : level + 1;
            expected.push_back(level);
            data->IncreaseLevel();
            levels.push_back(data->Level());
            // CurrentLevel does not loop: after 60 increases it stands at 61, whatever Level
            // shows.
            ASSERT_EQ(data->CurrentLevel(), 1 + i);
        }
        EXPECT_EQ(levels, expected);
        // After n increases the level is n + 1 and sits at index n - 1, so the loop end first
        // appears at index loopEnd - 2. For 8 that is index 6, and index 7 holds the 5.
        EXPECT_EQ(levels[c.loopEnd - 2], c.loopEnd);
        EXPECT_EQ(levels[c.loopEnd - 1], 5);

        // Removal saves, so the record is cleared first; otherwise the next case would load this
        // one's level.
        data->ClearSaveData();
        data->RemoveSelf();
        RunFrame();
    }
}

TEST_F(GameDataSystemTest, UpgradesRaiseTheLevelAndCountBoostAndDamageForTheLevel) {
    GameDataSystem* data = Start();
    // A bonus upgrade raises the level from 1 to 2 but adds to neither of the counters for the
    // current level.
    EXPECT_EQ(data->UpgradePlayerProperty(PlayerPropertyType::Bonus), 2);
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 0);
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 0);

    EXPECT_EQ(data->UpgradePlayerProperty(PlayerPropertyType::Boost), 2);
    EXPECT_EQ(data->UpgradePlayerProperty(PlayerPropertyType::Boost), 3);
    EXPECT_EQ(data->UpgradePlayerProperty(PlayerPropertyType::Damage), 2);
    EXPECT_EQ(data->BoostUpgradeCountInCurrentLevel(), 2);
    EXPECT_EQ(data->DamageUpgradeCountInCurrentLevel(), 1);

    // The reset touches the two counters and leaves the levels that were reached.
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
    // Makes one pass for the upgrade and one for the plain read, since both have to reject the
    // value. ADD_FAILURE is reached only if nothing was thrown.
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
    // The error has to come before a change is made, so the record is compared with the copy taken
    // at the start.
    EXPECT_EQ(data->Data(), before);
}

TEST_F(GameDataSystemTest, AThreeSecondFrameCountsOneSecondOfPlayAndOfTheAutosaveTimer) {
    GameDataSystem* data = Start();
    // The updates are called directly instead of through a frame, so the test alone decides how
    // much time passes.
    data->OnUpdate(3.0f, 3.0f);
    EXPECT_EQ(data->TotalGameTime(), 1u);

    // 1 s of the 60 s has gone: 58.5 s more save nothing, the next half second saves.
    for (int i = 0; i < 117; ++i) {
        data->OnUpdate(0.5f, 0.5f);
    }
    EXPECT_FALSE(fs::exists(savePath));
    data->OnUpdate(0.5f, 0.5f);
    ASSERT_TRUE(SavedRecord());
    // The file already holds 60, so the last half second is added to the playing time before the
    // record is written.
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
    // An update of zero length is enough to carry out the request, without moving the timer.
    data->OnUpdate(0.0f, 0.0f);
    ASSERT_TRUE(fs::exists(savePath));

    // The autosave that was due 29 s from here now comes 60 s after the request.
    fs::remove(savePath);
    // Had the request left the timer alone, the 29th update here would have written the file.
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
    // The time stamp and the save are done before this call returns; the event waits for the frame
    // further down.
    engine::MainLoop::Instance().NotifyFocusChanged(false);
    EXPECT_EQ(data->LastLeaveGameUnixTime(), kLaunchTime + 95.0);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->coin, 9);
    EXPECT_EQ(SavedRecord()->lastLeaveGameUnixTime, kLaunchTime + 95.0);
    RunFrame();

    // With the file gone, a write on regaining focus would be seen at once.
    fs::remove(savePath);
    now = kLaunchTime + 200.0;
    engine::MainLoop::Instance().NotifyFocusChanged(true);
    RunFrame();
    EXPECT_FALSE(fs::exists(savePath));
    EXPECT_EQ(data->LastLeaveGameUnixTime(), kLaunchTime + 95.0);
    EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
    // The first entry is true because the save came before the report. The second is false because
    // regaining focus did not bring the removed file back.
    EXPECT_EQ(savedWhenFocusEventArrived, (std::vector<bool>{true, false}));
}

TEST_F(GameDataSystemTest, ClosingTheWindowSavesThroughTheFocusLossBeforeQuit) {
    // The registry skips disabling its systems while the game quits, so the focus loss the
    // host sends first is what saves.
    Start()->IncreaseCoin(31);
    engine::MainLoop::Instance().NotifyFocusChanged(false);
    engine::MainLoop::Instance().NotifyQuit();
    // No frame runs in between, so the save must have been made during the focus loss itself.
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

    // Deleting the file makes a second save visible, and the emptied list does the same for a
    // second event.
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

    // Clearing also drops the launch count and the time stamps of this run, so both are defaults
    // here. The 60 s were played after clearing, and the version is set by the write.
    PersistenceData expected;
    expected.dataVersion = 1;
    expected.totalGameTime = 60;
    EXPECT_EQ(SavedRecord(), expected);
}

// The first run saves 10 coins. The second adds 15, saves 25 on request, and saves 25 again on
// removal, which moves the earlier 25 into the backup. Halving the save file therefore costs
// nothing, and the launch count goes from 2 to 3.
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

// A player well into the game, as the file holds it before this launch.
PersistenceData PlayedRecord() {
    // The values differ from those of a new player in many fields, so a load that fell back to
    // defaults or mended too much shows up in the comparison.
    PersistenceData data;
    data.dataVersion = 1;
    data.variantName = "B";
    data.totalGameTime = 3600;
    data.gameLaunchTimes = 4;
    data.firstLaunchGameUnixTime = kLaunchTime - 86400.0;
    data.lastLeaveGameUnixTime = kLaunchTime - 600.0;
    data.QualityLevel = 1;
    data.isMute = true;
    data.level = 7;
    data.currentLevel = 31;
    data.coin = 500;
    data.boostLevel = 3;
    data.damageLevel = 4;
    data.bonusLevel = 2;
    data.boostUpgradeCountInCurrentLevel = 1;
    data.clickedForceGuideUpgrade = true;
    data.bestGamePassTime = 41.5f;
    return data;
}

// The played record's JSON with values replaced by raw text, as a hand edit or another
// writer would leave it.
std::string PlayedTextWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    // The ordered type keeps the fields in the order the game writes them, and dump() leaves no
    // blanks, which the search for a field below relies on.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(PlayedRecord().ToJsonText());
    std::string text = json.dump();
    for (const auto& [key, raw] : changes) {
        // For coin this looks for "coin":500. The opening quote is part of the search, so looking
        // for level cannot hit currentLevel. The new value goes in as raw text because NaN, for
        // one, could not be written through the JSON library.
        const std::string field = "\"" + key + "\":" + json[key].dump();
        const std::size_t at = text.find(field);
        if (at == std::string::npos) {
            // A key that is not found fails the test, as the case would otherwise run on an
            // unchanged record.
            ADD_FAILURE() << key;
            continue;
        }
        text = text.substr(0, at) + "\"" + key + "\":" + raw + text.substr(at + field.size());
    }
    return text;
}
std::string PlayedTextWith(const std::string& key, const std::string& raw) {
    return PlayedTextWith({{key, raw}});
}

// The record as the next write stores it.
PersistenceData AfterWrite(PersistenceData data) {
    // Writing changes just the version; loading adds the launch.
    data.dataVersion = GameDataSystem::SaveFileVersion;
    return data;
}

// What a launch with a good file of this record gives.
PersistenceData AfterLaunch(PersistenceData data) {
    data.gameLaunchTimes += 1;
    return data;
}

TEST_F(GameDataSystemTest, ABrokenSaveKeepsWhatItCanSetsAsideWhatItCannotAndSaysSoOnce) {
    // Applies the file's XOR to raw text, as the encoder takes a record and could not express
    // these broken values.
    const auto scrambled = [this](const std::string& text) {
        std::vector<std::uint8_t> bytes = Bytes(text);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] ^= Key()[i % Key().size()];
        }
        return bytes;
    };
    // Describes a load by what differs from a good one: the played record with one more launch,
    // and then the mended fields.
    const auto with = [](const std::function<void(PersistenceData&)>& change) {
        PersistenceData data = AfterLaunch(PlayedRecord());
        change(data);
        return data;
    };
    // The record expected when nothing could be read, the same as on a first launch without a
    // file.
    PersistenceData fresh;
    fresh.gameLaunchTimes = 1;
    fresh.firstLaunchGameUnixTime = kLaunchTime;
    fresh.lastLeaveGameUnixTime = kLaunchTime;
    const std::string played = PlayedRecord().ToJsonText();
    const std::string brokenFile =
        "the save file " + savePath.string() + " holds no readable save record (";
    const std::string keptAs = "; it is kept as " + savePath.string() + ".broken-1";
    const std::string mended =
        "the save file " + savePath.string() + " held values the game cannot use; mended ";

    // Two outcomes are told apart here. A readable record with bad values is mended field by field
    // and its file is not set aside; a file with no readable record is copied aside and the player
    // starts anew.
    struct Case {
        const char* name;
        // What lies at the save path: scrambled bytes, or (when null) a folder.
        std::optional<std::vector<std::uint8_t>> bytes;
        PersistenceData loaded;
        bool keptAside;
        // The one warning; empty when there must be none.
        std::string warning;
    };
    // Each mended text gives the field, the bad value, the reason and the new value. A bare NaN or
    // Infinity is reported as null, and bad values in the same file are joined by a semicolon in
    // one warning.
    const Case cases[] = {
        {"a text for a number", scrambled(PlayedTextWith("coin", R"("abc")")),
         with([](PersistenceData& d) { d.coin = 0; }), false,
         mended + R"(coin "abc" is not a whole number (now 0))"},
        {"a number too large for its field", scrambled(PlayedTextWith("coin", "1e30")),
         with([](PersistenceData& d) { d.coin = 0; }), false,
         mended + "coin 1e+30 does not fit a signed 32-bit whole number (now 0)"},
        {"a bare NaN", scrambled(PlayedTextWith("coin", "NaN")),
         with([](PersistenceData& d) { d.coin = 0; }), false,
         mended + "coin null is not a whole number (now 0)"},
        {"a bare Infinity for a time",
         scrambled(PlayedTextWith("firstLaunchGameUnixTime", "-Infinity")),
         with([](PersistenceData& d) { d.firstLaunchGameUnixTime = 0.0; }), false,
         mended + "firstLaunchGameUnixTime null is not a number (now 0.0)"},
        {"a fraction for a whole number", scrambled(PlayedTextWith("level", "7.5")),
         with([](PersistenceData& d) { d.level = 1; }), false,
         mended + "level 7.5 is not a whole number (now 1)"},
        {"a negative count", scrambled(PlayedTextWith("totalGameTime", "-1")),
         with([](PersistenceData& d) { d.totalGameTime = 0; }), false,
         mended + "totalGameTime -1 does not fit an unsigned 32-bit whole number (now 0)"},
        {"a number for a switch", scrambled(PlayedTextWith("isMute", "1")),
         with([](PersistenceData& d) { d.isMute = false; }), false,
         mended + "isMute 1 is not true or false (now false)"},
        {"a number for a name", scrambled(PlayedTextWith("variantName", "3")),
         with([](PersistenceData& d) { d.variantName = "Default"; }), false,
         mended + R"(variantName 3 is not a text (now "Default"))"},
        {"a float beyond 32 bits", scrambled(PlayedTextWith("bestGamePassTime", "1e39")),
         with([](PersistenceData& d) { d.bestGamePassTime = PersistenceData::kNoPassTime; }), false,
         mended + "bestGamePassTime 1e+39 does not fit a 32-bit float (now 2147483648)"},
        {"negative coins", scrambled(PlayedTextWith("coin", "-100")),
         with([](PersistenceData& d) { d.coin = 0; }), false,
         mended + "coin -100 is below 0 (now 0)"},
        {"a level below 1", scrambled(PlayedTextWith("currentLevel", "-5")),
         with([](PersistenceData& d) { d.currentLevel = 1; }), false,
         mended + "currentLevel -5 is below 1 (now 1)"},
        {"an upgrade level below 1", scrambled(PlayedTextWith("boostLevel", "-1")),
         with([](PersistenceData& d) { d.boostLevel = 1; }), false,
         mended + "boostLevel -1 is below 1 (now 1)"},
        {"a best time that turns every time away",
         scrambled(PlayedTextWith("bestGamePassTime", "-3")),
         with([](PersistenceData& d) { d.bestGamePassTime = PersistenceData::kNoPassTime; }), false,
         mended + "bestGamePassTime -3 is not above 0 (now 2147483648)"},
        {"two bad values in one warning",
         scrambled(PlayedTextWith({{"coin", "\"x\""}, {"level", "0"}})),
         with([](PersistenceData& d) {
             d.coin = 0;
             d.level = 1;
         }),
         false, mended + R"(coin "x" is not a whole number (now 0); level 0 is below 1 (now 1))"},
        // The counter stops at its largest value instead of wrapping to 0; nothing to mend.
        {"the most launches", scrambled(PlayedTextWith("gameLaunchTimes", "4294967295")),
         with([](PersistenceData& d) { d.gameLaunchTimes = 4294967295u; }), false, ""},
        {"cut off", scrambled(played.substr(0, played.size() / 2)), fresh, true,
         brokenFile + "it is cut off, not JSON, or another device's)" + keptAs},
        {"empty", std::vector<std::uint8_t>{}, fresh, true, brokenFile + "it is empty)" + keptAs},
        {"unscrambled", Bytes(played), fresh, true,
         brokenFile + "it is cut off, not JSON, or another device's)" + keptAs},
        {"a folder in place of the file", std::nullopt, fresh, false,
         "the save file " + savePath.string() + " is not a regular file; it is left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also removes the copy set aside by the case before, so the number in the expected
        // name is 1 again.
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.bytes) {
            WriteBytes(savePath, *c.bytes);
        } else {
            fs::create_directory(savePath);
        }
        // The capture starts after the file is planted and before the system starts, so it holds
        // the load's messages.
        engine::ScopedLogCapture log;
        GameDataSystem* data = Start();

        EXPECT_EQ(data->Data(), c.loaded);
        // The count is checked as well as the text, since two problems in one file must still give
        // a single warning.
        EXPECT_EQ(log.Count(), c.warning.empty() ? 0 : 1) << log.Text();
        if (!c.warning.empty()) {
            EXPECT_EQ(log.Text(), "warning: " + c.warning + "\n");
        }
        const fs::path aside = folder / "save.dat.broken-1";
        EXPECT_EQ(fs::exists(aside), c.keptAside);
        if (c.keptAside) {
            // The copy has to match byte for byte; it may be all that is left of the player's
            // progress.
            EXPECT_EQ(ReadBytes(aside), *c.bytes);
        }
        // The next save writes the record as it was mended, and keeps what was set aside.
        if (c.bytes) {
            // The folder case is left out, as a folder at the save path is not something the save
            // is expected to replace.
            data->SaveData();
            data->OnUpdate(0.0f, 0.0f);
            EXPECT_EQ(SavedRecord(), AfterWrite(data->Data()));
            if (c.keptAside) {
                EXPECT_EQ(ReadBytes(aside), *c.bytes);
            }
        }
        data->RemoveSelf();
        RunFrame();
    }
}

// The text is cut off and also not scrambled, so it cannot be decoded. The bytes are still set
// aside, although the backup supplies the full record and no progress is lost.
TEST_F(GameDataSystemTest, ABrokenSaveFileStillGivesWayToAGoodBackup) {
    WriteBytes(folder / "save.dat.bak", EncodeSaveBytes(PlayedRecord(), Key()));
    WriteBytes(savePath, Bytes("{\"coin\": 12"));
    engine::ScopedLogCapture log;

    GameDataSystem* data = Start();
    EXPECT_EQ(data->File().LastLoadSource(), SaveFile::LoadSource::Backup);
    EXPECT_EQ(data->Data(), AfterLaunch(PlayedRecord()));
    EXPECT_EQ(ReadBytes(folder / "save.dat.broken-1"), Bytes("{\"coin\": 12"));
    EXPECT_EQ(log.Count(), 1) << log.Text();
    EXPECT_NE(log.Text().find("kept as " + savePath.string() + ".broken-1"), std::string::npos);
}

TEST_F(GameDataSystemTest, ABrokenSaveInAReadOnlyFolderIsNeverWrittenOver) {
    // Root may write here anyway; either way the broken bytes must survive the run.
    const std::vector<std::uint8_t> broken = Bytes("{\"coin\": 12");
    WriteBytes(savePath, broken);
    ::chmod(folder.c_str(), 0500);
    // The folder is now readable but not writable, so for an ordinary user neither a new file nor
    // a rename works in it.
    engine::ScopedLogCapture log;

    GameDataSystem* data = Start();
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(log.Count(), 1) << log.Text();
    EXPECT_NE(
        log.Text().find("the save file " + savePath.string() + " holds no readable save record"),
        std::string::npos);
    // Gives the system something new to save, so the removal below would overwrite the broken file
    // if it were allowed to.
    data->IncreaseCoin(30);
    data->RemoveSelf();
    RunFrame();
    const fs::path aside = folder / "save.dat.broken-1";
    // Which branch runs depends on the user. If the copy could be made, it holds the broken bytes;
    // if not, the save file itself must still hold them. The warning has to say which of the two
    // happened.
    if (fs::exists(aside)) {
        EXPECT_EQ(ReadBytes(aside), broken);
        EXPECT_NE(log.Text().find("kept as " + aside.string()), std::string::npos);
    } else {
        EXPECT_EQ(ReadBytes(savePath), broken);
        EXPECT_NE(log.Text().find("could not be kept aside"), std::string::npos);
    }
    ::chmod(folder.c_str(), 0700);
}

TEST_F(GameDataSystemTest, ContentLimitsMendUpgradeAndQualityLevelsInOneWarning) {
    struct Case {
        const char* name;
        std::function<void(PersistenceData&)> plant;
        PersistenceData::ContentLimits limits;
        std::function<void(PersistenceData&)> mended;
        std::string warning;
    };
    const std::string prefix = "the save data held values the game cannot use; mended ";
    // The limits are the highest upgrade level and the number of quality levels. With 3 quality
    // levels the valid ones are 0 to 2, so 99 becomes 2 and -1 becomes 0, while an upgrade level
    // of 41 is still allowed and 1000 comes down to 41.
    const Case cases[] = {
        {"within the limits", [](PersistenceData&) {}, {41, 3}, [](PersistenceData&) {}, ""},
        {"at the highest upgrade level",
         [](PersistenceData& d) { d.bonusLevel = 41; },
         {41, 3},
         [](PersistenceData&) {},
         ""},
        {"an upgrade level past the price table",
         [](PersistenceData& d) { d.damageLevel = 1000; },
         {41, 3},
         [](PersistenceData& d) { d.damageLevel = 41; },
         prefix + "damageLevel 1000 is above 41, the highest upgrade level (now 41)"},
        {"a quality level past the list",
         [](PersistenceData& d) { d.QualityLevel = 99; },
         {41, 3},
         [](PersistenceData& d) { d.QualityLevel = 2; },
         prefix + "QualityLevel 99 is not one of the 3 quality levels (now 2)"},
        {"a quality level below the list",
         [](PersistenceData& d) { d.QualityLevel = -1; },
         {41, 3},
         [](PersistenceData& d) { d.QualityLevel = 0; },
         prefix + "QualityLevel -1 is not one of the 3 quality levels (now 0)"},
        {"both in one warning",
         [](PersistenceData& d) {
             d.boostLevel = 50;
             d.QualityLevel = 7;
         },
         {41, 3},
         [](PersistenceData& d) {
             d.boostLevel = 41;
             d.QualityLevel = 2;
         },
         prefix + "boostLevel 50 is above 41, the highest upgrade level (now 41); QualityLevel 7 "
                  "is not one of the 3 quality levels (now 2)"},
        // Limits that are not known (no table, no setting) hold nothing back.
        {"unknown limits",
         [](PersistenceData& d) {
             d.boostLevel = 50;
             d.QualityLevel = 7;
         },
         {0, 0},
         [](PersistenceData&) {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PersistenceData planted = PlayedRecord();
        c.plant(planted);
        WriteBytes(savePath, EncodeSaveBytes(planted, Key()));
        GameDataSystem* data = Start();
        // Built from the planted record, so with unknown limits the odd values 50 and 7 are
        // expected to stay.
        PersistenceData expected = AfterLaunch(planted);
        c.mended(expected);
        // Opened after the start, so the text checked below comes from MendToContent and not from
        // loading.
        engine::ScopedLogCapture log;

        data->MendToContent(c.limits);
        EXPECT_EQ(data->Data(), expected);
        EXPECT_EQ(log.Text(), c.warning.empty() ? "" : "warning: " + c.warning + "\n");
        data->RemoveSelf();
        RunFrame();
    }
}

TEST_F(GameDataSystemTest, AfterTheGameStopsOnAnErrorTheSaveIsNoLongerWritten) {
    WriteBytes(savePath, EncodeSaveBytes(PlayedRecord(), Key()));
    // Kept to show that the file on disk does not change by a single byte.
    const std::vector<std::uint8_t> before = ReadBytes(savePath);
    GameDataSystem* data = Start();
    // Puts unsaved coins into the record, so a write that slipped through would change the file.
    data->IncreaseCoin(50);
    {
        engine::ScopedLogCapture log;
        GameFailure::Report("无法载入Assets/Game/Setting/LevelSettings/4.asset");
    }

    // None of the ways a save is made writes any more: a request, the autosave, a focus loss,
    // the way out.
    data->SaveData();
    data->OnUpdate(0.0f, 0.0f);
    // Runs past the 60 s interval, which would otherwise bring an autosave.
    for (int i = 0; i < 61; ++i) {
        data->OnUpdate(1.0f, 1.0f);
    }
    engine::MainLoop::Instance().NotifyFocusChanged(false);
    data->RemoveSelf();
    RunFrame();
    EXPECT_EQ(ReadBytes(savePath), before);
    // A completed write would have kept the old file as a backup, so its absence is a second sign
    // that none took place.
    EXPECT_FALSE(fs::exists(folder / "save.dat.bak"));
}

TEST_F(GameDataSystemTest, KeyBytesAreTheIdentifiersUtf8BytesOrOneFixedByte) {
    EXPECT_EQ(GameDataSystem::KeyBytesFor(""),
              std::vector<std::uint8_t>{GameDataSystem::kEmptyIdentifierKeyByte});
    // The last character takes two bytes in UTF-8, so three characters give a key of four bytes.
    // An empty identifier gives one fixed byte instead of a key of length 0.
    EXPECT_EQ(GameDataSystem::KeyBytesFor("ab\xc3\xa9"),
              (std::vector<std::uint8_t>{'a', 'b', 0xc3, 0xa9}));
}

}  // namespace
}  // namespace game
