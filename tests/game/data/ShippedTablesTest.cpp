// The tables the game ships with: they load, and their rows make a sensible ramp.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/LevelTable.h"
#include "game/data/PlayerTaskRateType.h"
#include "game/data/TaskTable.h"
#include "game/data/UpgradePriceTable.h"

namespace game {
namespace {

std::vector<std::uint8_t> ReadTable(const std::string& name) {
    const std::string path =
        std::string(LANECHASE_SOURCE_ROOT) + "/assets/Game/Table/" + name + ".bytes";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ShippedTablesTest : public ::testing::Test {
protected:
    // In the order start-up loads them.
    void SetUp() override {
        LevelTable::Parse(ReadTable("Level"));
        UpgradePriceTable::Parse(ReadTable("UpgradePrice"));
        TaskTable::Parse(ReadTable("Task"));
    }
};

TEST_F(ShippedTablesTest, LevelRowsAreKeyedByLevelNumberFromOne) {
    // currentLevel starts at 1 and only grows, so every level up to the last row has its row.
    ASSERT_GE(LevelTable::values.size(), 50u);
    for (std::size_t i = 0; i < LevelTable::values.size(); ++i) {
        EXPECT_EQ(LevelTable::values[i].Id(), static_cast<int>(i + 1));
    }
    EXPECT_EQ(LevelTable::GetMaxId(), static_cast<int>(LevelTable::values.size()));
}

TEST_F(ShippedTablesTest, LevelsGetHarderAndPayMore) {
    const LevelTable::Value* previous = nullptr;
    for (const LevelTable::Value& level : LevelTable::values) {
        SCOPED_TRACE("level " + std::to_string(level.Id()));
        EXPECT_GE(level.EnemyCarHealth(), 2);
        EXPECT_LE(level.EnemyCarHealth(), 8);
        EXPECT_GE(level.BoostRequireLevel(), 1);
        EXPECT_GE(level.DamageRequireLevel(), 1);
        EXPECT_GT(level.EvaluationCoin(), 0);
        EXPECT_GE(level.AiCount(), 1);
        if (previous != nullptr) {
            EXPECT_GE(level.EnemyCarHealth(), previous->EnemyCarHealth());
            EXPECT_GT(level.EvaluationCoin(), previous->EvaluationCoin());
            EXPECT_GE(level.BoostRequireLevel(), previous->BoostRequireLevel());
            EXPECT_GE(level.DamageRequireLevel(), previous->DamageRequireLevel());
        }
        previous = &level;
    }
    // Health climbs from the first level (enough rams for a chase of half a minute or more) to
    // the top of the range at the last.
    EXPECT_GE(LevelTable::values.front().EnemyCarHealth(), 4);
    EXPECT_LT(LevelTable::values.front().EnemyCarHealth(),
              LevelTable::values.back().EnemyCarHealth());
    EXPECT_EQ(LevelTable::values.back().EnemyCarHealth(), 8);
}

TEST_F(ShippedTablesTest, EveryLevelRatesThreePassTimeTasksFromSlowToFast) {
    for (const LevelTable::Value& level : LevelTable::values) {
        SCOPED_TRACE("level " + std::to_string(level.Id()));
        ASSERT_EQ(level.RateIdsArray().size(), 3u);
        int previousSeconds = 0;
        for (const int taskId : level.RateIdsArray()) {
            const TaskTable::Value& task = TaskTable::GetValueOrThrErr(taskId);
            EXPECT_EQ(ParsePlayerTaskRateType(task.TaskType()), PlayerTaskRateType::PassTime);
            EXPECT_GT(task.TaskValue(), 0);
            EXPECT_FALSE(task.TaskText().empty());
            EXPECT_EQ(task.TaskValueSuffix(), "s");
            // Stars fill from the first slot, so the easiest task is listed first.
            if (previousSeconds != 0) {
                EXPECT_LT(task.TaskValue(), previousSeconds);
            }
            previousSeconds = task.TaskValue();
        }
    }
}

TEST_F(ShippedTablesTest, EveryTaskIsRatedByALevel) {
    std::vector<int> used;
    for (const LevelTable::Value& level : LevelTable::values) {
        used.insert(used.end(), level.RateIdsArray().begin(), level.RateIdsArray().end());
    }
    for (const TaskTable::Value& task : TaskTable::values) {
        EXPECT_NE(std::find(used.begin(), used.end(), task.Id()), used.end())
            << "task " << task.Id() << " is rated by no level";
    }
}

TEST_F(ShippedTablesTest, UpgradesCostMoreAtEveryLevel) {
    ASSERT_GE(UpgradePriceTable::values.size(), 30u);
    int previousPrice = 0;
    for (std::size_t i = 0; i < UpgradePriceTable::values.size(); ++i) {
        const UpgradePriceTable::Value& row = UpgradePriceTable::values[i];
        EXPECT_EQ(row.Id(), static_cast<int>(i + 1));  // keyed by the current upgrade level
        EXPECT_GT(row.Price(), previousPrice) << "upgrade level " << row.Id();
        previousPrice = row.Price();
    }
    // The reward of the first level pays for the first upgrade.
    EXPECT_GE(LevelTable::GetValueOrThrErr(1).EvaluationCoin(),
              UpgradePriceTable::GetValueOrThrErr(1).Price());
}

}  // namespace
}  // namespace game
