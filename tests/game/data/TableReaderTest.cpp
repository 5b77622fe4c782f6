/*
 * Feeds hand-built byte images to the table parsers and checks that good input reads back as
 * written, and that broken input throws a GameLogicException with an exact message while the table
 * keeps its earlier contents. The switch helpers give one parameterized test access to tables that
 * are separate classes with static contents. For each broken file the test parses a good
 * one-record file, then the broken one, then looks at the static values again. Those values
 * outlive a single test, so a test parses its own input before it reads a table.
 */
#include "game/data/TableReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/CharacterTable.h"
#include "game/data/LevelTable.h"
#include "game/data/MotorcycleTable.h"
#include "game/data/TaskTable.h"
#include "game/data/UpgradePriceTable.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/data/TableTestSupport.h"

namespace game {
namespace {

using test::TableBytes;

enum class Table { Level, UpgradePrice, Task, Character };

// Parsing replaces the static contents of the chosen table, so there is nothing to return and each
// branch returns a void call. A new enumerator needs a branch here and in the three helpers below.
void Parse(Table table, const std::vector<std::uint8_t>& bytes) {
    switch (table) {
        case Table::Level:
            return LevelTable::Parse(bytes);
        case Table::UpgradePrice:
            return UpgradePriceTable::Parse(bytes);
        case Table::Task:
            return TaskTable::Parse(bytes);
        case Table::Character:
            return CharacterTable::Parse(bytes);
    }
}

// A valid one-record file of each table, parsed first so a failing parse can be seen to keep it.
std::vector<std::uint8_t> GoodFile(Table table) {
    TableBytes bytes;
    bytes.Int32(1);
    switch (table) {
        case Table::Level:
            // The builder converts to a vector on return, which copies the bytes. No broken file
            // uses id 77, so finding it later proves that the record came from here.
            return bytes.Level(77);
        case Table::UpgradePrice:
            return bytes.Int32(77).Int32(500);
        case Table::Task:
            return bytes.Int32(77).String("PassTime").Int32(30).String("t").String("s");
        case Table::Character:
            return bytes.Int32(77).String("Driver");
    }
    return bytes;
}

std::size_t RecordCount(Table table) {
    switch (table) {
        case Table::Level:
            return LevelTable::values.size();
        case Table::UpgradePrice:
            return UpgradePriceTable::values.size();
        case Table::Task:
            return TaskTable::values.size();
        case Table::Character:
            return CharacterTable::values.size();
    }
    return 0;
}

// Record 0 has to exist, so the caller checks the count first.
int FirstId(Table table) {
    switch (table) {
        case Table::Level:
            return LevelTable::values.at(0).Id();
        case Table::UpgradePrice:
            return UpgradePriceTable::values.at(0).Id();
        case Table::Task:
            return TaskTable::values.at(0).Id();
        case Table::Character:
            return CharacterTable::values.at(0).Id();
    }
    return 0;
}

// The bytes field takes a TableBytes chain directly, through the builder's implicit conversion to
// a vector. The message is the full expected text, not a fragment of it.
struct BrokenFileCase {
    const char* name;
    Table table;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// reports instead of the raw bytes of the struct.
void PrintTo(const BrokenFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenTableFileTest : public ::testing::TestWithParam<BrokenFileCase> {};

// A parser that cleared or filled its table before it had read the whole file would leave no
// record or a different id, and the last two checks would catch it.
TEST_P(BrokenTableFileTest, FailsWithWhereAndKeepsTheOldContents) {
    const BrokenFileCase& c = GetParam();
    Parse(c.table, GoodFile(c.table));
    try {
        Parse(c.table, c.bytes);
        // FAIL returns from the test, so a parse that wrongly succeeds is reported without the
        // checks below.
        FAIL() << "parsed a broken file";
    } catch (const GameLogicException& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
    ASSERT_EQ(RecordCount(c.table), 1u);
    EXPECT_EQ(FirstId(c.table), 77);
}

// Offsets count from the start of the file and name where the failing read begins. In
// SecondRecordCutShort the count takes 4 bytes and the first level 60, so record 1 starts at 64;
// its eight int32 values, the empty array being just a count, end at 96, where 1 byte is left.
// RepeatedId names the start of the repeating record, 4 + 2 * 60 = 124. HugeArrayCount needs
// 2147483647 * 4 = 8589934588 bytes, which does not fit in 32 bits, so the size must be computed
// in a wider type.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenTableFileTest,
    ::testing::Values(
        BrokenFileCase{"EmptyFile",
                       Table::Level,
                       {},
                       "Level table, record count: file too short for the int32, 4 bytes needed "
                       "at byte offset 0 but 0 left"},
        BrokenFileCase{"CountCutShort", Table::UpgradePrice, TableBytes().Raw({1, 0}),
                       "UpgradePrice table, record count: file too short for the int32, 4 bytes "
                       "needed at byte offset 0 but 2 left"},
        BrokenFileCase{"NegativeCount", Table::Level, TableBytes().Int32(-1),
                       "Level table, record count: negative count -1 at byte offset 0"},
        BrokenFileCase{"FewerRecordsThanCounted", Table::UpgradePrice,
                       TableBytes().Int32(2).Int32(1).Int32(100),
                       "UpgradePrice table, record 1, field Id: file too short for the int32, 4 "
                       "bytes needed at byte offset 12 but 0 left"},
        BrokenFileCase{"FieldCutShort", Table::UpgradePrice,
                       TableBytes().Int32(1).Int32(1).Raw({100, 0}),
                       "UpgradePrice table, record 0, field Price: file too short for the int32, "
                       "4 bytes needed at byte offset 8 but 2 left"},
        BrokenFileCase{"HugeCountInATinyFile", Table::Level, TableBytes().Int32(0x7FFFFFFF),
                       "Level table, record 0, field Id: file too short for the int32, 4 bytes "
                       "needed at byte offset 4 but 0 left"},
        BrokenFileCase{"NegativeArrayCount", Table::Level,
                       TableBytes().Int32(1).Int32(1).Int32(1).Int32(-3),
                       "Level table, record 0, field RoadIdsArray: negative element count -3 at "
                       "byte offset 12"},
        BrokenFileCase{"ArrayCutShort", Table::Level,
                       TableBytes().Int32(1).Int32(1).Int32(1).Int32(3).Int32(2).Int32(3),
                       "Level table, record 0, field RoadIdsArray: file too short for 3 "
                       "elements, 12 bytes needed at byte offset 16 but 8 left"},
        BrokenFileCase{"HugeArrayCount", Table::Level,
                       TableBytes().Int32(1).Int32(1).Int32(1).Int32(0x7FFFFFFF),
                       "Level table, record 0, field RoadIdsArray: file too short for "
                       "2147483647 elements, 8589934588 bytes needed at byte offset 16 but 0 "
                       "left"},
        BrokenFileCase{"SecondRecordCutShort", Table::Level,
                       TableBytes()
                           .Int32(2)
                           .Level(1)
                           .Int32(2)
                           .Int32(1)
                           .Array({})
                           .Int32(6)
                           .Int32(3)
                           .Int32(3)
                           .Int32(4)
                           .Int32(5)
                           .Raw({5}),
                       "Level table, record 1, field EvaluationCoin: file too short for the "
                       "int32, 4 bytes needed at byte offset 96 but 1 left"},
        BrokenFileCase{"NegativeStringLength", Table::Task,
                       TableBytes().Int32(1).Int32(1).Int16(-1),
                       "Task table, record 0, field TaskType: negative byte length -1 at byte "
                       "offset 8"},
        BrokenFileCase{"StringLengthCutShort", Table::Task, TableBytes().Int32(1).Int32(1).Raw({8}),
                       "Task table, record 0, field TaskType: file too short for the int16 "
                       "length, 2 bytes needed at byte offset 8 but 1 left"},
        BrokenFileCase{"StringCutShort", Table::Task,
                       TableBytes().Int32(1).Int32(1).Int16(8).Raw({'P', 'a', 's'}),
                       "Task table, record 0, field TaskType: file too short for the text, 8 "
                       "bytes needed at byte offset 10 but 3 left"},
        BrokenFileCase{"LaterStringCutShort", Table::Character,
                       TableBytes().Int32(2).Int32(1).String("A").Int32(2).Int16(4).Raw({'B'}),
                       "Character table, record 1, field EntityName: file too short for the "
                       "text, 4 bytes needed at byte offset 17 but 1 left"},
        BrokenFileCase{"RepeatedId", Table::Level, TableBytes().Int32(3).Level(5).Level(6).Level(5),
                       "Level table, record 2 at byte offset 124: id 5 is already taken by "
                       "record 0"},
        BrokenFileCase{"RepeatedTaskId", Table::Task,
                       TableBytes()
                           .Int32(2)
                           .Int32(3)
                           .String("")
                           .Int32(0)
                           .String("")
                           .String("")
                           .Int32(3)
                           .String("")
                           .Int32(0)
                           .String("")
                           .String(""),
                       "Task table, record 1 at byte offset 18: id 3 is already taken by "
                       "record 0"}));

// The looked-up value is discarded, since only the exception text matters. A found id gives "no
// error", so a lookup that wrongly succeeds shows up as a plain string mismatch.
template <typename T>
std::string LookupError(int id) {
    try {
        T::GetValueOrThrErr(id);
    } catch (const GameLogicException& error) {
        // The text is copied into the returned string, because what() points into an exception
        // that ends with this handler.
        return error.what();
    }
    return "no error";
}

// Both tables store an id followed by a string, so one image serves both. Each must still keep its
// own records and put its own name into the error.
TEST(TableReaderTest, EntityNameTablesReadAndNameThemselvesInLookupErrors) {
    const std::vector<std::uint8_t> bytes =
        TableBytes().Int32(2).Int32(3).String("Rider").Int32(8).String("").Bytes();
    CharacterTable::Parse(bytes);
    MotorcycleTable::Parse(bytes);

    EXPECT_EQ(CharacterTable::GetValueOrThrErr(3).EntityName(), "Rider");
    EXPECT_EQ(MotorcycleTable::GetValueOrThrErr(8).EntityName(), "");
    EXPECT_EQ(LookupError<CharacterTable>(4), "Character表没有id 4,请检查");
    EXPECT_EQ(LookupError<MotorcycleTable>(-2), "Motorcycle表没有id -2,请检查");
}

// The lowest byte comes first: 78 56 34 12 gives 0x12345678, and FE FF FF FF gives 0xFFFFFFFE,
// which is -2 as an int32. A plain memory copy would give other values on a big-endian host.
TEST(TableReaderTest, ReadsLittleEndianWhateverTheHost) {
    const std::vector<std::uint8_t> bytes = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF};
    TableReader reader(bytes, "Test");
    EXPECT_EQ(reader.ReadInt32("A"), 0x12345678);
    EXPECT_EQ(reader.ReadInt32("B"), -2);
    EXPECT_EQ(reader.Position(), 8u);
    EXPECT_EQ(reader.RemainingBytes(), 0u);
}

}  // namespace
}  // namespace game
