// Feeds arbitrary bytes to every table parser. A parse either throws a GameLogicException and
// leaves the table as it was, or fills a table whose records re-encode to exactly the bytes
// they came from and whose lookups agree with the record array. Anything else aborts.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "game/data/CharacterTable.h"
#include "game/data/LevelTable.h"
#include "game/data/MotorcycleTable.h"
#include "game/data/TaskTable.h"
#include "game/data/UpgradePriceTable.h"
#include "game/kernel/GameLogicException.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Unlike assert, this stays active when NDEBUG is defined.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Writes the low byte first: 258 becomes 02 01 00 00. The unsigned copy keeps the shifts well
// defined for negative values, so -1 gives four FF bytes.
void Put(Bytes& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

// The count goes ahead of the elements, so a list holding just 5 takes eight bytes: 01 00 00 00 05
// 00 00 00.
void Put(Bytes& out, const std::vector<int>& values) {
    Put(out, static_cast<std::int32_t>(values.size()));
    for (const int value : values) {
        Put(out, value);
    }
}

// Two length bytes, low one first, then the text without a terminator. A text of 300 bytes starts
// with 2C 01.
void Put(Bytes& out, const std::string& text) {
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    out.insert(out.end(), text.begin(), text.end());
}

// The order of these calls is the record layout. CheckRecords compares byte for byte, so a field
// that moves or changes width in the parser has to do the same here.
void Encode(Bytes& out, const game::LevelTable::Value& v) {
    Put(out, v.Id());
    Put(out, v.StartRoadId());
    Put(out, v.RoadIdsArray());
    Put(out, v.FinishRoadId());
    Put(out, v.AiCount());
    Put(out, v.EnemyCarHealth());
    Put(out, v.BoostRequireLevel());
    Put(out, v.DamageRequireLevel());
    Put(out, v.EvaluationCoin());
    Put(out, v.RateIdsArray());
}

void Encode(Bytes& out, const game::UpgradePriceTable::Value& v) {
    Put(out, v.Id());
    Put(out, v.Price());
}

void Encode(Bytes& out, const game::TaskTable::Value& v) {
    Put(out, v.Id());
    Put(out, v.TaskType());
    Put(out, v.TaskValue());
    Put(out, v.TaskText());
    Put(out, v.TaskValueSuffix());
}

void Encode(Bytes& out, const game::CharacterTable::Value& v) {
    Put(out, v.Id());
    Put(out, v.EntityName());
}

void Encode(Bytes& out, const game::MotorcycleTable::Value& v) {
    Put(out, v.Id());
    Put(out, v.EntityName());
}

template <typename Table>
void CheckRecords(std::span<const std::uint8_t> input) {
    Bytes encoded;
    // The record count leads the table, so an empty one encodes to four zero bytes.
    Put(encoded, static_cast<std::int32_t>(Table::values.size()));
    for (const auto& value : Table::values) {
        Encode(encoded, value);
    }
    // Bytes after the last record are ignored, so the records re-encode to a prefix.
    Check(encoded.size() <= input.size());
    // Relies on the size check before it, because this form of std::equal reads as many bytes from
    // the input as encoded holds.
    Check(std::equal(encoded.begin(), encoded.end(), input.begin()));

    // Equal sizes also rule out duplicate ids, which would share one entry in the dictionary.
    Check(Table::valueDic.size() == Table::values.size());
    for (const auto& value : Table::values) {
        // Compares addresses, so a lookup has to return the record in the array itself and not an
        // equal copy.
        Check(&Table::GetValueOrThrErr(value.Id()) == &value);
    }
}

template <typename Table>
void CheckClamp() {
    // Starting from 0 fixes the expected answer for an empty table, and for one with only negative
    // ids, at 0.
    int maxId = 0;
    for (const auto& value : Table::values) {
        maxId = std::max(maxId, value.Id());
    }
    Check(Table::GetMaxId() == maxId);
    for (const int id : {INT_MIN, -1, 0, 1, maxId, INT_MAX}) {
        // Only the upper end is clamped. With a highest id of 7, INT_MAX becomes 7, while -1 and
        // INT_MIN stay as they are and normally miss.
        const int clamped = std::min(id, maxId);
        try {
            Check(Table::GetValueOrClampToMaxIdValue(id).Id() == clamped);
            Check(Table::valueDic.count(clamped) == 1);
        } catch (const game::GameLogicException& error) {
            // A throw is right only when the clamped id is absent, and the message has to name
            // that id, not the one asked for.
            Check(Table::valueDic.count(clamped) == 0);
            Check(error.what() == game::MissingTableIdMessage(Table::kTableName, clamped));
        }
    }
}

template <typename Table>
void FuzzTable(std::span<const std::uint8_t> input) {
    // The tables are static, so records from an earlier input may still be loaded. Size and array
    // address are noted to tell whether a refused parse replaced them.
    const std::size_t countBefore = Table::values.size();
    const auto* dataBefore = Table::values.data();
    try {
        Table::Parse(input);
    } catch (const game::GameLogicException&) {
        // A failed parse leaves the previous contents in place.
        Check(Table::values.size() == countBefore && Table::values.data() == dataBefore);
        return;
    }
    CheckRecords<Table>(input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    FuzzTable<game::LevelTable>(input);
    // Runs after a refused parse as well, and then checks the lookups against whatever the table
    // held before.
    CheckClamp<game::LevelTable>();
    FuzzTable<game::UpgradePriceTable>(input);
    CheckClamp<game::UpgradePriceTable>();
    FuzzTable<game::TaskTable>(input);
    FuzzTable<game::CharacterTable>(input);
    FuzzTable<game::MotorcycleTable>(input);
    return 0;
}
