#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablebake/CsvReader.h"

namespace tablebake {

enum class ColumnType {
    // A decimal integer that fits in 32 bits.
    Int32,
    // Decimal integers separated by kArraySeparator; an empty cell is an empty array.
    Int32Array,
    // Text kept byte for byte: UTF-8, at most 32767 bytes.
    String,
};

struct Column {
    std::string_view name;
    ColumnType type;
};

// One table kind: its name (which is also the sheet's file name without ".csv") and its
// columns in file order. The header row of a sheet must name exactly these columns.
struct TableSchema {
    std::string_view kind;
    std::span<const Column> columns;
};

// Separates the elements of an array cell. Not ';' or ',': spreadsheets in many locales use
// those to separate the cells themselves.
inline constexpr char kArraySeparator = '|';

// Level, UpgradePrice, Task, Character, Motorcycle.
std::span<const TableSchema> Schemas();
// nullptr when no table has that kind.
const TableSchema* FindSchema(std::string_view kind);
// The kind a sheet's path names: its file name without directories and without ".csv".
std::string KindFromPath(std::string_view path);

// Turns a sheet into the table file image: int32 record count, then per row each cell in
// column order (int32: 4 bytes little-endian; array: int32 count and the elements; string:
// int16 byte length and the bytes). Throws BakeError naming sourceName and the line of any
// cell that cannot be baked, a header that does not match the schema, or an Id used twice.
std::vector<std::uint8_t> BakeTable(const TableSchema& schema, std::string_view csvText,
                                    std::string_view sourceName);

}  // namespace tablebake
