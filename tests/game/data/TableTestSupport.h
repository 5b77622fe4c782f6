/*
 * Each call appends to one byte vector and returns the same object, so a whole record can be
 * written as a chain, and Level and Array are themselves built from Int32. Nothing is validated,
 * which lets tests write negative counts and cut-off fields.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace game::test {

// Builds table file images field by field, in the little-endian layout the tables read.
class TableBytes {
public:
    TableBytes& Int32(std::int32_t value) {
        // Going through unsigned makes the shifts work on the plain bit pattern: -1 becomes FF FF
        // FF FF.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
        return *this;
    }
    TableBytes& Int16(std::int16_t value) {
        const auto bits = static_cast<std::uint16_t>(value);
        bytes_.push_back(static_cast<std::uint8_t>(bits));
        bytes_.push_back(static_cast<std::uint8_t>(bits >> 8));
        return *this;
    }
    TableBytes& Array(std::initializer_list<std::int32_t> values) {
        Int32(static_cast<std::int32_t>(values.size()));
        for (const std::int32_t value : values) {
            Int32(value);
        }
        return *this;
    }
    TableBytes& String(std::string_view text) {
        // The length counts bytes, not characters, and must fit an int16. No terminator follows
        // the text.
        Int16(static_cast<std::int16_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    TableBytes& Raw(std::initializer_list<std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    // A level record whose fields other than the id and the arrays are derived from the id.
    TableBytes& Level(std::int32_t id, std::initializer_list<std::int32_t> roadIds = {2, 3},
                      std::initializer_list<std::int32_t> rateIds = {1, 2, 3}) {
        // Level(5) writes 5, 1, the array 2 2 3, then 6, 3, 6, 7, 8, 500 and the array 3 1 2 3:
        // fifteen int32 values, 60 bytes.
        Int32(id).Int32(1).Array(roadIds).Int32(6).Int32(3).Int32(id + 1).Int32(id + 2);
        return Int32(id + 3).Int32(100 * id).Array(rateIds);
    }

    std::size_t Size() const { return bytes_.size(); }
    // The reference is valid only while the builder lives; the conversion below makes a copy
    // instead.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    operator std::vector<std::uint8_t>() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace game::test
