/*
 * Decodes a binary table image through a cursor that only moves forward, and builds the error
 * texts for tables. Each public read calls Require for the bytes it needs before decoding them and
 * advancing position_, so a short file ends in an exception instead of a read past the span. The
 * caller reads the record count first, then calls BeginRecord before each record's fields and
 * reads those in file order. The record index serves only the messages and does not move the
 * cursor.
 */
#include "game/data/TableReader.h"

#include "game/kernel/GameLogicException.h"

namespace game {

// The bytes are only viewed, so their buffer must outlive the reader; the name is copied.
TableReader::TableReader(std::span<const std::uint8_t> bytes, std::string_view tableName)
    : bytes_(bytes), tableName_(tableName) {}

std::string TableReader::Where(std::string_view field) const {
    std::string where = tableName_ + " table, ";
    // Before the first record only the record count is read, which is no field.
    if (record_ >= 0) {
        where += "record " + std::to_string(record_) + ", field ";
    }
    where += field;
    return where;
}

void TableReader::Require(std::size_t count, std::string_view field, std::string_view what) const {
    // Comparing with the remainder avoids a sum of position_ and count that could overflow.
    // Needing exactly what is left passes.
    if (count <= RemainingBytes()) {
        return;
    }
    throw GameLogicException(Where(field) + ": file too short for " + std::string(what) + ", " +
                             std::to_string(count) + " bytes needed at byte offset " +
                             std::to_string(position_) + " but " +
                             std::to_string(RemainingBytes()) + " left");
}

// Does no bounds check: the caller must have required 4 bytes. Bytes 2C 01 00 00 give 0x2C + 0x100
// = 300, and four FF bytes give -1.
std::int32_t TableReader::ReadRawInt32() {
    // Assembled byte by byte: the file is little-endian whatever the host is.
    const std::uint32_t value = static_cast<std::uint32_t>(bytes_[position_]) |
                                static_cast<std::uint32_t>(bytes_[position_ + 1]) << 8 |
                                static_cast<std::uint32_t>(bytes_[position_ + 2]) << 16 |
                                static_cast<std::uint32_t>(bytes_[position_ + 3]) << 24;
    position_ += 4;
    return static_cast<std::int32_t>(value);
}

std::int32_t TableReader::ReadRecordCount() {
    record_ = -1;
    Require(4, "record count", "the int32");
    const std::size_t offset = position_;
    const std::int32_t count = ReadRawInt32();
    if (count < 0) {
        throw GameLogicException(Where("record count") + ": negative count " +
                                 std::to_string(count) + " at byte offset " +
                                 std::to_string(offset));
    }
    return count;
}

void TableReader::BeginRecord(std::int32_t index) {
    record_ = index;
}

std::int32_t TableReader::ReadInt32(std::string_view field) {
    Require(4, field, "the int32");
    return ReadRawInt32();
}

std::vector<std::int32_t> TableReader::ReadInt32Array(std::string_view field) {
    Require(4, field, "the element count");
    // Kept before the read advances the cursor, so the message points at the count itself and not
    // at the first element.
    const std::size_t offset = position_;
    const std::int32_t count = ReadRawInt32();
    if (count < 0) {
        throw GameLogicException(Where(field) + ": negative element count " +
                                 std::to_string(count) + " at byte offset " +
                                 std::to_string(offset));
    }
    // Checked before allocating, so a corrupt count cannot ask for gigabytes.
    Require(static_cast<std::size_t>(count) * 4, field, std::to_string(count) + " elements");
    // The check above covers the whole array, so the loop needs none: a count of 3 requires 12
    // more bytes. A count of 0 gives an empty vector.
    std::vector<std::int32_t> values(static_cast<std::size_t>(count));
    for (std::int32_t& value : values) {
        value = ReadRawInt32();
    }
    return values;
}

std::string TableReader::ReadString(std::string_view field) {
    Require(2, field, "the int16 length");
    const std::size_t offset = position_;
    // The cast to int16 brings out the sign: bytes 00 80 become -32768 and are rejected below, so
    // a text has at most 32767 bytes.
    const auto length =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes_[position_]) |
                                  static_cast<std::uint16_t>(bytes_[position_ + 1]) << 8);
    position_ += 2;
    if (length < 0) {
        throw GameLogicException(Where(field) + ": negative byte length " + std::to_string(length) +
                                 " at byte offset " + std::to_string(offset));
    }
    const auto size = static_cast<std::size_t>(length);
    Require(size, field, "the text");
    // The length counts UTF-8 bytes, and the bytes are kept as they are.
    std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), size);
    position_ += size;
    return text;
}

std::string MissingTableIdMessage(std::string_view tableName, int id) {
    return std::string(tableName) + "表没有id " + std::to_string(id) + ",请检查";
}

void ThrowMissingTableId(std::string_view tableName, int id) {
    throw GameLogicException(MissingTableIdMessage(tableName, id));
}

// Both record numbers count from 0 in file order; offset is where the later record starts.
void ThrowDuplicateTableId(std::string_view tableName, int id, std::int32_t record,
                           std::size_t offset, std::int32_t firstRecord) {
    throw GameLogicException(std::string(tableName) + " table, record " + std::to_string(record) +
                             " at byte offset " + std::to_string(offset) + ": id " +
                             std::to_string(id) + " is already taken by record " +
                             std::to_string(firstRecord));
}

}  // namespace game
