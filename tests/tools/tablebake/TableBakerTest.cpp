/*
 * Tests baking CSV sheets into binary tables. Good sheets are baked and then parsed by the game's
 * own table classes, or compared byte by byte, which holds writer and reader to one layout. Parse
 * fills static tables, which the tests read back straight afterwards. Broken sheets go through a
 * parameterised test that compares the whole error message, including line and column.
 */
#include "tools/tablebake/TableBaker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/data/LevelTable.h"
#include "game/data/TaskTable.h"
#include "game/data/UpgradePriceTable.h"

namespace tablebake {
namespace {

// The kind must be one that FindSchema knows, since the result is dereferenced; the kind is added
// to the failure message.
const TableSchema& Schema(std::string_view kind) {
    const TableSchema* schema = FindSchema(kind);
    EXPECT_NE(schema, nullptr) << kind;
    return *schema;
}

TEST(TableBakerTest, TaskSheetBakesToWhatTheGameReads) {
    // The rows mix a padded number, a quoted comma, a negative Id, empty texts and multi-byte
    // UTF-8.
    const std::string sheet =
        "Id,TaskType,TaskValue,TaskText,TaskValueSuffix\n"
        "3,PassTime, 45 ,\"Finish, fast\",s\n"
        "-7,None,-1,,\n"
        "12,PassTime,30,\xE9\x80\x9A\xE5\x85\xB3,\xE7\xA7\x92\n";
    game::TaskTable::Parse(BakeTable(Schema("Task"), sheet, "Task.csv"));

    ASSERT_EQ(game::TaskTable::values.size(), 3u);
    const game::TaskTable::Value& first = game::TaskTable::values[0];
    EXPECT_EQ(first.Id(), 3);
    EXPECT_EQ(first.TaskType(), "PassTime");
    // The CSV reader keeps the spaces in " 45 "; they are dropped later, when the cell is baked as
    // a number.
    EXPECT_EQ(first.TaskValue(), 45);
    EXPECT_EQ(first.TaskText(), "Finish, fast");
    EXPECT_EQ(first.TaskValueSuffix(), "s");
    // This lookup goes by Id, not by position: -7 is the second row.
    const game::TaskTable::Value& second = game::TaskTable::GetValueOrThrErr(-7);
    EXPECT_EQ(second.TaskValue(), -1);
    EXPECT_EQ(second.TaskText(), "");
    EXPECT_EQ(second.TaskValueSuffix(), "");
    EXPECT_EQ(game::TaskTable::GetValueOrThrErr(12).TaskText(), "\xE9\x80\x9A\xE5\x85\xB3");
}

TEST(TableBakerTest, LevelSheetBakesArraysWithTheirCounts) {
    // An array cell holds its elements separated by '|', with spaces allowed around a number. The
    // second row leaves RoadIdsArray empty and uses both ends of the int32 range.
    const std::string sheet =
        "Id,StartRoadId,RoadIdsArray,FinishRoadId,AiCount,EnemyCarHealth,BoostRequireLevel,"
        "DamageRequireLevel,EvaluationCoin,RateIdsArray\n"
        "1,1,2|3| 4 ,6,2,2,1,1,100,1|2|3\n"
        "2,1,,6,3,4,2,2,-2147483648,2147483647\n";
    game::LevelTable::Parse(BakeTable(Schema("Level"), sheet, "Level.csv"));

    ASSERT_EQ(game::LevelTable::values.size(), 2u);
    const game::LevelTable::Value& first = game::LevelTable::values[0];
    EXPECT_EQ(first.RoadIdsArray(), (std::vector<int>{2, 3, 4}));
    // This column follows an array of varying length, so a wrong element count would shift it and
    // the fields after it.
    EXPECT_EQ(first.FinishRoadId(), 6);
    EXPECT_EQ(first.RateIdsArray(), (std::vector<int>{1, 2, 3}));
    const game::LevelTable::Value& second = game::LevelTable::values[1];
    EXPECT_TRUE(second.RoadIdsArray().empty());
    EXPECT_EQ(second.FinishRoadId(), 6);
    EXPECT_EQ(second.EnemyCarHealth(), 4);
    // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
    // would not give an int.
    EXPECT_EQ(second.EvaluationCoin(), -2147483647 - 1);
    EXPECT_EQ(second.RateIdsArray(), (std::vector<int>{2147483647}));
}

TEST(TableBakerTest, UpgradePriceSheetBakesEightBytesPerRow) {
    const std::vector<std::uint8_t> bytes =
        BakeTable(Schema("UpgradePrice"), "Id,Price\n1,100\n2,260\n", "UpgradePrice.csv");
    // A little-endian int32 row count comes first, then Id and Price for each row: 4 + 2 * 8 = 20
    // bytes. The price 260 is 4 + 1 * 256, hence the bytes 4, 1, 0, 0.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 100, 0,
                                                0, 0, 2, 0, 0, 0, 4, 1, 0,   0}));
    // A sheet with only a header is valid and bakes to a row count of zero.
    EXPECT_EQ(BakeTable(Schema("UpgradePrice"), "Id,Price\r\n", "UpgradePrice.csv"),
              (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(TableBakerTest, KindComesFromTheSheetName) {
    EXPECT_EQ(KindFromPath("assets/Game/Table/Level.csv"), "Level");
    // Backslashes separate folders too, and a bare name without folder or extension comes back
    // unchanged.
    EXPECT_EQ(KindFromPath("C:\\sheets\\UpgradePrice.csv"), "UpgradePrice");
    EXPECT_EQ(KindFromPath("Task"), "Task");
    EXPECT_EQ(FindSchema("Motorcycle")->columns.size(), 2u);
    // Kinds are case-sensitive, so a sheet's file name must match its kind exactly.
    EXPECT_EQ(FindSchema("level"), nullptr);
    // Adding or removing a table kind means changing this count.
    EXPECT_EQ(Schemas().size(), 5u);
}

struct BadSheetCase {
    const char* name;
    const char* kind;
    // A std::string, unlike the other fields, because some cases join a header to a row or build a
    // very long cell.
    std::string text;
    const char* message;
};

void PrintTo(const BadSheetCase& c, std::ostream* os) {
    *os << c.name;
}

class BadSheetTest : public ::testing::TestWithParam<BadSheetCase> {};

TEST_P(BadSheetTest, NamesTheLineAndColumn) {
    const BadSheetCase& c = GetParam();
    try {
        BakeTable(Schema(c.kind), c.text, "s.csv");
        FAIL() << "baked a broken sheet";
    } catch (const BakeError& error) {
        // Compares the full text, so a change of wording in the baker has to be repeated in the
        // cases below.
        EXPECT_STREQ(error.what(), c.message);
    }
}

// Must stay equal to the Level schema's header; otherwise the cases using it would report a header
// error before reaching the cell they are about.
const char* const kLevelHeader =
    "Id,StartRoadId,RoadIdsArray,FinishRoadId,AiCount,EnemyCarHealth,BoostRequireLevel,"
    "DamageRequireLevel,EvaluationCoin,RateIdsArray\n";

INSTANTIATE_TEST_SUITE_P(
    Sheets, BadSheetTest,
    ::testing::Values(
        BadSheetCase{"NoHeader", "UpgradePrice", "\n",
                     "s.csv: no header row; the first row must be Id,Price"},
        BadSheetCase{"ColumnsInAnotherOrder", "UpgradePrice", "Price,Id\n1,2\n",
                     "s.csv:1: the header of a UpgradePrice sheet must be Id,Price"},
        BadSheetCase{"MissingColumn", "Task", "Id,TaskType,TaskValue,TaskText\n",
                     "s.csv:1: the header of a Task sheet must be Id,TaskType,TaskValue,"
                     "TaskText,TaskValueSuffix"},
        BadSheetCase{"ShortRow", "UpgradePrice", "Id,Price\n1,100\n2\n",
                     "s.csv:3: 1 cells, the header has 2"},
        BadSheetCase{"NotANumber", "UpgradePrice", "Id,Price\n1,12a\n",
                     "s.csv:2: column Price: '12a' is not a decimal integer"},
        BadSheetCase{"Fraction", "UpgradePrice", "Id,Price\n1,1.5\n",
                     "s.csv:2: column Price: '1.5' is not a decimal integer"},
        BadSheetCase{"TooLarge", "UpgradePrice", "Id,Price\n1,2147483648\n",
                     "s.csv:2: column Price: '2147483648' does not fit in an int32"},
        BadSheetCase{"EmptyNumber", "UpgradePrice", "Id,Price\n1, \n",
                     "s.csv:2: column Price: empty, an int32 is required"},
        BadSheetCase{"EmptyId", "UpgradePrice", "Id,Price\n,5\n",
                     "s.csv:2: column Id: empty, an int32 is required"},
        BadSheetCase{"EmptyArrayElement", "Level",
                     std::string(kLevelHeader) + "1,1,2||3,6,2,2,1,1,100,1|2|3\n",
                     "s.csv:2: column RoadIdsArray: element 2 is empty; separate elements "
                     "with a single '|'"},
        BadSheetCase{"TrailingSeparator", "Level",
                     std::string(kLevelHeader) + "1,1,2|3,6,2,2,1,1,100,1|2|\n",
                     "s.csv:2: column RateIdsArray: element 3 is empty; separate elements "
                     "with a single '|'"},
        BadSheetCase{"SemicolonSeparator", "Level",
                     std::string(kLevelHeader) + "1,1,2;3,6,2,2,1,1,100,1\n",
                     "s.csv:2: column RoadIdsArray: '2;3' is not a decimal integer"},
        BadSheetCase{"RepeatedId", "UpgradePrice", "Id,Price\n1,100\n2,200\n\n1,300\n",
                     "s.csv:5: Id 1 is already used on line 2"},
        BadSheetCase{
            "LegacyCodePage", "Task",
            "Id,TaskType,TaskValue,TaskText,TaskValueSuffix\n1,PassTime,3,\xB9\xD8\xBF\xA8,s\n",
            "s.csv:2: column TaskText: the text is not UTF-8; save the sheet as UTF-8 "
            "CSV"},
        BadSheetCase{"TextTooLong", "Task",
                     "Id,TaskType,TaskValue,TaskText,TaskValueSuffix\n1,PassTime,3," +
                         std::string(32768, 'x') + ",s\n",
                     "s.csv:2: column TaskText: 32768 bytes of text, at most 32767 fit"}));

}  // namespace
}  // namespace tablebake
