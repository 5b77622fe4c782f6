/*
 * These tests build level tables as raw bytes, hand them to LevelTable::Parse and check the rows,
 * the id index and the two lookups. Parse fills static storage that the tests share, so each test
 * parses its own bytes before it reads anything. The lookups differ for an id above the largest
 * one: the plain lookup throws, while the clamping one uses the largest id instead. Failed lookups
 * are compared by exception text, which carries the id that was really searched for.
 */
#include "game/data/LevelTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/kernel/GameLogicException.h"
#include "tests/game/data/TableTestSupport.h"

namespace game {
namespace {

using test::TableBytes;

// The row count has to come first, since it tells the parser how many records follow. Returning
// the builder works through its implicit conversion to a byte vector.
std::vector<std::uint8_t> LevelsOneTo(int count) {
    TableBytes bytes;
    bytes.Int32(count);
    for (int id = 1; id <= count; ++id) {
        bytes.Level(id);
    }
    return bytes;
}

// Turns the outcome into text so that a test can compare the whole message. Only
// GameLogicException is caught; another exception type would escape and fail the test.
std::string LookupError(int id) {
    try {
        LevelTable::GetValueOrThrErr(id);
    } catch (const GameLogicException& error) {
        return error.what();
    }
    return "no error";
}

std::string ClampedLookupError(int id) {
    try {
        LevelTable::GetValueOrClampToMaxIdValue(id);
    } catch (const GameLogicException& error) {
        return error.what();
    }
    return "no error";
}

TEST(LevelTableTest, ReadsEveryFieldInFileOrder) {
    // Row 7 comes before row 3 on purpose: rows must stay in file order, and the largest id must
    // be found even though it is not in the last row.
    const std::vector<std::uint8_t> bytes = TableBytes()
                                                .Int32(2)
                                                .Int32(7)    // Id
                                                .Int32(11)   // StartRoadId
                                                .Array({})   // RoadIdsArray, empty
                                                .Int32(16)   // FinishRoadId follows at once
                                                .Int32(4)    // AiCount
                                                .Int32(5)    // EnemyCarHealth
                                                .Int32(3)    // BoostRequireLevel
                                                .Int32(2)    // DamageRequireLevel
                                                .Int32(950)  // EvaluationCoin
                                                .Array({31, 32, 33})
                                                .Level(3, {4, 5, 4}, {})
                                                .Bytes();
    LevelTable::Parse(bytes);

    ASSERT_EQ(LevelTable::values.size(), 2u);
    const LevelTable::Value& first = LevelTable::values[0];
    EXPECT_EQ(first.Id(), 7);
    EXPECT_EQ(first.StartRoadId(), 11);
    EXPECT_TRUE(first.RoadIdsArray().empty());
    EXPECT_EQ(first.FinishRoadId(), 16);
    EXPECT_EQ(first.AiCount(), 4);
    EXPECT_EQ(first.EnemyCarHealth(), 5);
    EXPECT_EQ(first.BoostRequireLevel(), 3);
    EXPECT_EQ(first.DamageRequireLevel(), 2);
    EXPECT_EQ(first.EvaluationCoin(), 950);
    EXPECT_EQ(first.RateIdsArray(), (std::vector<int>{31, 32, 33}));

    const LevelTable::Value& second = LevelTable::values[1];
    EXPECT_EQ(second.Id(), 3);
    EXPECT_EQ(second.RoadIdsArray(), (std::vector<int>{4, 5, 4}));
    EXPECT_EQ(second.EvaluationCoin(), 300);
    EXPECT_TRUE(second.RateIdsArray().empty());

    EXPECT_EQ(LevelTable::valueDic.size(), 2u);
    // Comparing addresses shows that the lookup returns the row stored in values, not a copy of
    // it.
    EXPECT_EQ(&LevelTable::GetValueOrThrErr(7), &first);
    EXPECT_EQ(&LevelTable::GetValueOrThrErr(3), &second);
    EXPECT_EQ(LevelTable::GetMaxId(), 7);
}

TEST(LevelTableTest, LevelsPastTheLastRowPlayTheLastRow) {
    LevelTable::Parse(LevelsOneTo(30));

    EXPECT_EQ(LevelTable::GetMaxId(), 30);
    // 45 is above the largest id, 30, so the search runs for 30 and ends at the last row. Ids 30
    // and 12 need no clamping.
    EXPECT_EQ(&LevelTable::GetValueOrClampToMaxIdValue(45), &LevelTable::values.back());
    EXPECT_EQ(LevelTable::GetValueOrClampToMaxIdValue(30).Id(), 30);
    EXPECT_EQ(LevelTable::GetValueOrClampToMaxIdValue(12).Id(), 12);
    EXPECT_EQ(LookupError(45), "Level表没有id 45,请检查");
}

TEST(LevelTableTest, ClampedLookupReportsTheClampedId) {
    // Ids 1, 2 and 5: 4 is below the largest id, so it is looked up as it is and is missing;
    // 9 clamps to 5, which exists.
    TableBytes bytes;
    bytes.Int32(3).Level(1).Level(2).Level(5);
    LevelTable::Parse(bytes.Bytes());

    EXPECT_EQ(LevelTable::GetValueOrClampToMaxIdValue(9).Id(), 5);
    EXPECT_EQ(ClampedLookupError(4), "Level表没有id 4,请检查");
    // Clamping works only downwards from the top: 0 is not raised to the smallest id, 1.
    EXPECT_EQ(ClampedLookupError(0), "Level表没有id 0,请检查");
}

TEST(LevelTableTest, EmptyTableHasMaxIdZeroAndFailsEveryLookup) {
    LevelTable::Parse(TableBytes().Int32(0).Bytes());

    EXPECT_TRUE(LevelTable::values.empty());
    EXPECT_TRUE(LevelTable::valueDic.empty());
    EXPECT_EQ(LevelTable::GetMaxId(), 0);
    // With no rows the largest id is 0, so 5 clamps to 0 and the message names 0. -3 is already
    // below 0 and is reported unchanged.
    EXPECT_EQ(ClampedLookupError(5), "Level表没有id 0,请检查");
    EXPECT_EQ(ClampedLookupError(-3), "Level表没有id -3,请检查");
    EXPECT_EQ(LookupError(1), "Level表没有id 1,请检查");
}

TEST(LevelTableTest, MaxIdSearchStartsFromZero) {
    TableBytes bytes;
    // Zero and negative ids are ordinary keys. The largest here is 0, so 8 clamps to the row with
    // id 0, while -4 finds its own row.
    bytes.Int32(2).Level(-4).Level(0);
    LevelTable::Parse(bytes.Bytes());

    EXPECT_EQ(LevelTable::GetMaxId(), 0);
    EXPECT_EQ(LevelTable::GetValueOrClampToMaxIdValue(8).Id(), 0);
    EXPECT_EQ(LevelTable::GetValueOrClampToMaxIdValue(-4).Id(), -4);
}

TEST(LevelTableTest, ParseReplacesTheWholeTable) {
    // The larger table goes in first so that leftovers would show: rows kept from it would make
    // the size 31 and let id 1 be found.
    LevelTable::Parse(LevelsOneTo(30));
    TableBytes bytes;
    bytes.Int32(1).Level(40);
    LevelTable::Parse(bytes.Bytes());

    ASSERT_EQ(LevelTable::values.size(), 1u);
    EXPECT_EQ(LevelTable::valueDic.size(), 1u);
    EXPECT_EQ(LevelTable::GetMaxId(), 40);
    EXPECT_EQ(LookupError(1), "Level表没有id 1,请检查");
    EXPECT_EQ(LevelTable::GetValueOrClampToMaxIdValue(1000).Id(), 40);
}

TEST(LevelTableTest, BytesAfterTheLastRecordAreIgnored) {
    TableBytes bytes;
    // The count of 1 ends the parsing, so the five extra bytes are not read as a row and do not
    // leak into the last array, which keeps the builder's default of 1, 2, 3.
    bytes.Int32(1).Level(2).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    LevelTable::Parse(bytes.Bytes());

    ASSERT_EQ(LevelTable::values.size(), 1u);
    EXPECT_EQ(LevelTable::values[0].RateIdsArray(), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace game
