#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// Reads one table file image: little-endian int32 fields, int32 arrays (count, then elements)
// and strings (int16 byte length, then UTF-8 bytes), with no header and no padding. A file cut
// short or a negative count or length throws a GameLogicException naming the table, the record,
// the field and the byte offset, so a bad asset is found from the start-up log alone.
class TableReader {
public:
    TableReader(std::span<const std::uint8_t> bytes, std::string_view tableName);

    // The leading record count; never negative.
    std::int32_t ReadRecordCount();
    // Names the record that the following reads belong to, for the error messages.
    void BeginRecord(std::int32_t index);

    std::int32_t ReadInt32(std::string_view field);
    std::vector<std::int32_t> ReadInt32Array(std::string_view field);
    std::string ReadString(std::string_view field);

    std::size_t Position() const { return position_; }
    std::size_t RemainingBytes() const { return bytes_.size() - position_; }
    const std::string& TableName() const { return tableName_; }
    // "Level table, record 3, field RoadIdsArray" ("Level table, record count" before the first
    // record): the prefix of every message of this reader.
    std::string Where(std::string_view field) const;

private:
    // Throws unless count more bytes follow the read position.
    void Require(std::size_t count, std::string_view field, std::string_view what) const;
    std::int32_t ReadRawInt32();

    std::span<const std::uint8_t> bytes_;
    std::string tableName_;
    std::size_t position_ = 0;
    std::int32_t record_ = -1;
};

// The records of one table: every record in file order, and each one by its id. Pointers in
// the id map point into the record array and stay valid until the next Replace. A plain record
// so that a table class can hand out read-only references to the members themselves.
template <typename TValue>
struct TableData {
    std::vector<TValue> values;
    std::unordered_map<int, const TValue*> valueDic;
    // The largest id, or 0 when there are no records or none has a positive id.
    int maxId = 0;

    const TValue* Find(int id) const {
        const auto it = valueDic.find(id);
        return it == valueDic.end() ? nullptr : it->second;
    }

    // The map must point into newValues: moving a vector keeps its elements where they are.
    void Replace(std::vector<TValue> newValues, std::unordered_map<int, const TValue*> newDic) {
        int newMaxId = 0;
        for (const TValue& value : newValues) {
            newMaxId = std::max(newMaxId, value.Id());
        }
        values = std::move(newValues);
        valueDic = std::move(newDic);
        maxId = newMaxId;
    }
};

// Message of a lookup that found no record: "<table>表没有id <id>,请检查".
std::string MissingTableIdMessage(std::string_view tableName, int id);
// Throws the lookup error above as a GameLogicException.
[[noreturn]] void ThrowMissingTableId(std::string_view tableName, int id);
// Throws the error of a record whose id an earlier record already has.
[[noreturn]] void ThrowDuplicateTableId(std::string_view tableName, int id, std::int32_t record,
                                        std::size_t offset, std::int32_t firstRecord);

// Reads a whole table file with readRecord(reader) -> TValue per record and swaps the result
// into data. Nothing changes when reading fails, so a bad file never leaves half a table
// behind. minRecordBytes is the smallest size a record can take: no more records are reserved
// than the rest of the file could hold, so a huge count in a short file fails on reading
// instead of on allocating.
template <typename TValue, typename ReadRecord>
void ParseTable(std::span<const std::uint8_t> bytes, std::string_view tableName,
                std::size_t minRecordBytes, TableData<TValue>& data, ReadRecord readRecord) {
    TableReader reader(bytes, tableName);
    const std::int32_t count = reader.ReadRecordCount();
    std::vector<TValue> values;
    values.reserve(std::min<std::size_t>(static_cast<std::size_t>(count),
                                         reader.RemainingBytes() / minRecordBytes));
    std::unordered_map<int, std::int32_t> recordById;
    for (std::int32_t i = 0; i < count; ++i) {
        reader.BeginRecord(i);
        const std::size_t offset = reader.Position();
        TValue value = readRecord(reader);
        const auto [it, added] = recordById.emplace(value.Id(), i);
        if (!added) {
            ThrowDuplicateTableId(tableName, value.Id(), i, offset, it->second);
        }
        values.push_back(std::move(value));
    }
    std::unordered_map<int, const TValue*> valueDic;
    valueDic.reserve(values.size());
    for (const TValue& value : values) {
        valueDic.emplace(value.Id(), &value);
    }
    data.Replace(std::move(values), std::move(valueDic));
}

}  // namespace game
