/*
 * Parses task records whose strings vary in length and checks every field, the error for a missing
 * id, and the mapping from task type text to the rate type enum. String fields have no fixed size,
 * so a record's later fields are found only if each earlier string was consumed exactly.
 */
#include "game/data/TaskTable.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/PlayerTaskRateType.h"
#include "game/kernel/GameLogicException.h"
#include "tests/game/data/TableTestSupport.h"

namespace game {
namespace {

using test::TableBytes;

TEST(TaskTableTest, ReadsStringsByTheirByteLength) {
    const std::string chinese = "\xE9\x80\x9A\xE5\x85\xB3";  // two characters, six bytes
    ASSERT_EQ(chinese.size(), 6u);
    TableBytes bytes;
    bytes.Int32(2)
        .Int32(4)
        .String("PassTime")
        .Int32(45)
        .String("")  // empty text: the suffix starts right after the length
        .String("s")
        .Int32(9)
        .String("None")
        .Int32(-1)
        .String(chinese)
        .String("");
    // The index adds up what precedes TaskText in the first record: record count 4, id 4, type
    // length 2, "PassTime" 8 and TaskValue 4, so byte 22 is the low byte of its length.
    ASSERT_EQ(bytes.Bytes()[4 + 4 + 2 + 8 + 4], 0u);  // TaskText's length is 0, no text bytes
    TaskTable::Parse(bytes.Bytes());

    ASSERT_EQ(TaskTable::values.size(), 2u);
    const TaskTable::Value& first = TaskTable::GetValueOrThrErr(4);
    EXPECT_EQ(first.TaskType(), "PassTime");
    EXPECT_EQ(first.TaskValue(), 45);
    EXPECT_EQ(first.TaskText(), "");
    EXPECT_EQ(first.TaskValueSuffix(), "s");

    // The second record reads correctly only if the first one, with its empty string, ended at the
    // right byte.
    const TaskTable::Value& second = TaskTable::GetValueOrThrErr(9);
    EXPECT_EQ(second.TaskType(), "None");
    EXPECT_EQ(second.TaskValue(), -1);
    // A reader that took the length as two characters instead of six bytes would stop inside the
    // text and misread the suffix.
    EXPECT_EQ(second.TaskText(), chinese);
    EXPECT_EQ(second.TaskValueSuffix(), "");
}

TEST(TaskTableTest, MissingIdNamesTheTaskTable) {
    TaskTable::Parse(TableBytes()
                         .Int32(1)
                         .Int32(1)
                         .String("PassTime")
                         .Int32(30)
                         .String("a")
                         .String("s")
                         .Bytes());
    try {
        TaskTable::GetValueOrThrErr(7);
        FAIL() << "id 7 is not in the table";
    } catch (const GameLogicException& error) {
        EXPECT_STREQ(error.what(), "Task表没有id 7,请检查");
    }
}

// The result is an optional, empty when no member matches. Matching is by the whole text: wrong
// case, a trailing space, a number, a prefix and the empty string are all turned down.
TEST(TaskTableTest, TaskTypesNameRateTypeMembersExactly) {
    EXPECT_EQ(ParsePlayerTaskRateType("None"), PlayerTaskRateType::None);
    EXPECT_EQ(ParsePlayerTaskRateType("PassTime"), PlayerTaskRateType::PassTime);
    for (const char* text : {"", "passtime", "PassTime ", "1", "Pass"}) {
        EXPECT_FALSE(ParsePlayerTaskRateType(text).has_value()) << "'" << text << "'";
    }
}

}  // namespace
}  // namespace game
