/*
 * Pins how GameVariantSetting chooses a player's content: a saved choice of the same version is
 * kept, otherwise one is drawn by weight and stored. MakeSetting and Config build settings from
 * JSON, and Save puts the earlier choice into the data system. CheckIsUseVariant then reads that
 * save, returns whether a variant is in use and hands back its config or null. The weight
 * arithmetic is tested directly through LotteryWinner, and the drawing tests run from a fixed
 * seed.
 */
#include "game/variant/GameVariantSetting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/variant/ResourceTestSupport.h"

namespace game {
namespace {

// Strict reading applies to the whole record. A config handed back by CheckIsUseVariant points
// into the setting, so a test that looks at one must keep the returned setting in a variable.
GameVariantSetting MakeSetting(const engine::Json& data) {
    GameVariantSetting setting;
    engine::ReadContext ctx("GameVariantSetting", engine::ReadMode::Strict);
    engine::ReadRecord(data, setting, ctx);
    return setting;
}

engine::Json Config(const std::string& name, int weight) {
    return {{"name", name}, {"folder", name}, {"weight", weight}};
}

class GameVariantSettingTest : public testing::ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        data = CreateDataSystem();
        // The seed makes the draws repeatable, so tests that expect every possible outcome within
        // a number of draws cannot fail by chance. TearDown puts the default seed back for later
        // tests.
        engine::Random::InitState(7);
    }
    void TearDown() override {
        engine::Random::InitState(engine::Random::kDefaultSeed);
        ResourceFixture::TearDown();
    }

    void Save(int version, const std::string& name) {
        data->SetVariantVersion(version);
        data->SetVariantName(name);
    }

    GameDataSystem* data = nullptr;
};

TEST_F(GameVariantSettingTest, WithoutConfigsTheDefaultContentIsUsedAndTheSaveIsUntouched) {
    // The second setting's version 9 differs from the saved 0, yet without configs there is
    // nothing to draw and the save keeps its old values.
    for (const engine::Json& json : {engine::Json::object(), engine::Json{{"variantVersion", 9}}}) {
        Save(0, "Old");
        const VariantConfig earlier;
        // Starts non-null so that the check below proves the call clears the pointer instead of
        // leaving it alone.
        const VariantConfig* config = &earlier;
        EXPECT_FALSE(MakeSetting(json).CheckIsUseVariant(config));
        EXPECT_EQ(config, nullptr);
        EXPECT_EQ(data->VariantVersion(), 0);
        EXPECT_EQ(data->VariantName(), "Old");
    }
}

TEST_F(GameVariantSettingTest, ASavedChoiceOfTheCurrentVersionIsKept) {
    const GameVariantSetting setting =
        MakeSetting({{"variantVersion", 3},
                     {"variantConfigs", {Config("A", 100), Config("B", 100), Config("B", 100)}}});
    const VariantConfig* config = nullptr;

    // Default is the stored name of the default content. It counts as a valid saved choice
    // although no config carries it, so no draw takes place.
    Save(3, "Default");
    EXPECT_FALSE(setting.CheckIsUseVariant(config));
    EXPECT_EQ(config, nullptr);
    EXPECT_EQ(data->VariantName(), "Default");

    Save(3, "B");
    EXPECT_TRUE(setting.CheckIsUseVariant(config));
    // The first config of that name.
    EXPECT_EQ(config, &setting.VariantConfigs()[1]);
    EXPECT_EQ(data->VariantName(), "B");
    EXPECT_EQ(data->VariantVersion(), 3);
}

TEST_F(GameVariantSettingTest, ARemovedVariantOfTheSameVersionDrawsAgain) {
    const GameVariantSetting setting =
        MakeSetting({{"variantVersion", 3}, {"variantConfigs", {Config("A", 100)}}});
    std::set<std::string> drawn;
    for (int i = 0; i < 40; ++i) {
        // Saved again on each pass because the draw overwrites the name; otherwise only the first
        // pass would meet the removed variant.
        Save(3, "Removed");
        const VariantConfig* config = nullptr;
        const bool useVariant = setting.CheckIsUseVariant(config);
        EXPECT_EQ(useVariant, config != nullptr);
        EXPECT_EQ(data->VariantName(), useVariant ? "A" : "Default");
        EXPECT_EQ(data->VariantVersion(), 3);
        drawn.insert(data->VariantName());
    }
    // A's 100 against the default weight of 100 splits the 201 possible values into 100 and 101,
    // so forty draws are ample to show both results.
    EXPECT_EQ(drawn, (std::set<std::string>{"A", "Default"}));
}

TEST_F(GameVariantSettingTest, AnUnknownSavedVariantIsDrawnAgainAndNamedInOneWarning) {
    const GameVariantSetting setting =
        MakeSetting({{"variantVersion", 3}, {"variantConfigs", {Config("A", 100)}}});
    struct Case {
        std::string saved;
        int warnings;
    };
    for (const Case& c : {Case{"Hacked", 1}, Case{"", 1}, Case{"A", 0}, Case{"Default", 0}}) {
        Save(3, c.saved);
        // Created anew for each case, after the save is set, so the count covers just the one
        // check.
        engine::ScopedLogCapture log;
        const VariantConfig* config = nullptr;
        setting.CheckIsUseVariant(config);
        EXPECT_EQ(log.Count(), c.warnings) << c.saved << ": " << log.Text();
        if (c.warnings > 0) {
            // The exact match also shows that the saved name is not repeated in the log.
            EXPECT_EQ(log.Text(),
                      "warning: the save data's variantName is no variant of version 3; a "
                      "variant is drawn again\n");
            EXPECT_TRUE(data->VariantName() == "A" || data->VariantName() == "Default");
        } else {
            EXPECT_EQ(data->VariantName(), c.saved);
        }
    }
}

TEST_F(GameVariantSettingTest, AVersionChangeDrawsAgainEvenForTheDefaultContent) {
    // Only one draw in 1001 gives the default content here, and the seed is fixed.
    const GameVariantSetting setting = MakeSetting({{"variantVersion", 4},
                                                    {"defaultVariantWeight", 0},
                                                    {"variantConfigs", {Config("A", 1000)}}});
    // Under the same version this Default would be kept; the step from 3 to 4 is what forces the
    // draw.
    Save(3, "Default");
    const VariantConfig* config = nullptr;
    EXPECT_TRUE(setting.CheckIsUseVariant(config));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Name(), "A");
    EXPECT_EQ(data->VariantVersion(), 4);
    EXPECT_EQ(data->VariantName(), "A");
}

TEST_F(GameVariantSettingTest, TheLotteryWalksTheWeightsWithBothEndsIncluded) {
    struct Case {
        int r;
        int winner;
    };
    const GameVariantSetting one =
        MakeSetting({{"variantConfigs", {Config("A", 100)}}});  // default weight 100
    // A winner is an index into the configs, and -1 means the default content. The default's share
    // comes first and takes 0 to 100, then A takes 101 to 200.
    for (const Case& c : {Case{0, -1}, Case{100, -1}, Case{101, 0}, Case{200, 0}}) {
        EXPECT_EQ(one.LotteryWinner(c.r), c.winner) << "r = " << c.r;
    }
    EXPECT_EQ(one.LotteryTotalWeight(), 200);
    int defaultWins = 0;
    // The total itself is a possible draw, so the loop includes it. That gives 201 values, and the
    // default wins 101 of them, one more than its weight, because 0 is its too.
    for (int r = 0; r <= one.LotteryTotalWeight(); ++r) {
        defaultWins += one.LotteryWinner(r) < 0 ? 1 : 0;
    }
    EXPECT_EQ(defaultWins, 101);

    const GameVariantSetting two = MakeSetting(
        {{"defaultVariantWeight", 10}, {"variantConfigs", {Config("A", 5), Config("B", 7)}}});
    // The running bounds are 10, 15 and 22: the default wins up to 10, A from 11 to 15 and B from
    // 16 to 22. 23 lies past the total, so no config matches and the result is -1.
    for (const Case& c :
         {Case{10, -1}, Case{11, 0}, Case{15, 0}, Case{16, 1}, Case{22, 1}, Case{23, -1}}) {
        EXPECT_EQ(two.LotteryWinner(c.r), c.winner) << "r = " << c.r;
    }
}

TEST_F(GameVariantSettingTest, TheDrawReachesBothEndsOfTheRange) {
    // r = 0 is the default content; only r = 1, the top of [0, 1], reaches B past A's weight 0.
    const GameVariantSetting setting = MakeSetting(
        {{"defaultVariantWeight", 0}, {"variantConfigs", {Config("A", 0), Config("B", 1)}}});
    std::set<std::string> drawn;
    // A never turns up, because its bound of 0 + 0 is already covered by the default. If the draw
    // left out either end of the range, one of the two expected names would be missing.
    for (int i = 0; i < 64; ++i) {
        // The setting states no version, so this relies on its default version not being 0; a
        // match would keep the saved Default and nothing would be drawn.
        Save(0, "Default");
        const VariantConfig* config = nullptr;
        setting.CheckIsUseVariant(config);
        drawn.insert(data->VariantName());
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"B", "Default"}));
}

TEST_F(GameVariantSettingTest, ChoosingNeedsTheSaveDataSystem) {
    // With configs the choice depends on the save, so a missing data system throws. Without
    // configs the answer is settled without the save, and the same call just returns false.
    data->RemoveSelf();
    const VariantConfig* config = nullptr;
    EXPECT_THROW(MakeSetting({{"variantConfigs", {Config("A", 1)}}}).CheckIsUseVariant(config),
                 GameLogicException);
    EXPECT_FALSE(MakeSetting(engine::Json::object()).CheckIsUseVariant(config));
}

}  // namespace
}  // namespace game
