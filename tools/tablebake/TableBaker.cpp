/*
 * Bakes a sheet into a binary image by checking it against a fixed schema. BakeTable has ReadCsv
 * split the text, compares the header with the schema, then writes the record count and hands each
 * cell to a CellBaker, which appends its bytes to the one output vector. The image carries no
 * names or types, so the column order of the schema alone gives the bytes their meaning. A sheet
 * that fails a check ends in a BakeError, so the caller gets a whole image or none.
 */
#include "tools/tablebake/TableBaker.h"

#include <charconv>
#include <limits>
#include <map>

namespace tablebake {

namespace {

// Field orders as the game reads them; a change here needs the same change in game/data.
constexpr Column kLevelColumns[] = {
    {"Id", ColumnType::Int32},
    {"StartRoadId", ColumnType::Int32},
    {"RoadIdsArray", ColumnType::Int32Array},
    {"FinishRoadId", ColumnType::Int32},
    {"AiCount", ColumnType::Int32},
    {"EnemyCarHealth", ColumnType::Int32},
    {"BoostRequireLevel", ColumnType::Int32},
    {"DamageRequireLevel", ColumnType::Int32},
    {"EvaluationCoin", ColumnType::Int32},
    {"RateIdsArray", ColumnType::Int32Array},
};
constexpr Column kUpgradePriceColumns[] = {
    {"Id", ColumnType::Int32},
    {"Price", ColumnType::Int32},
};
constexpr Column kTaskColumns[] = {
    {"Id", ColumnType::Int32},
    {"TaskType", ColumnType::String},
    {"TaskValue", ColumnType::Int32},
    {"TaskText", ColumnType::String},
    {"TaskValueSuffix", ColumnType::String},
};
constexpr Column kEntityNameColumns[] = {
    {"Id", ColumnType::Int32},
    {"EntityName", ColumnType::String},
};

// Each entry only views its column array. Those arrays have static storage, so what Schemas and
// FindSchema hand out stays valid for the whole run. Character and Motorcycle share one array, so
// a column changed there changes both tables.
constexpr TableSchema kSchemas[] = {
    {"Level", kLevelColumns},
    {"UpgradePrice", kUpgradePriceColumns},
    {"Task", kTaskColumns},
    {"Character", kEntityNameColumns},
    {"Motorcycle", kEntityNameColumns},
};

std::string At(std::string_view sourceName, std::size_t line) {
    return std::string(sourceName) + ":" + std::to_string(line) + ": ";
}

// Strips spaces and tabs only. A line break kept from a quoted cell stays, and makes a number fail
// to parse. The result is a view into the argument.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Shifting the value, rather than copying its memory, keeps the byte order the same on any host.
// 258 becomes 02 01 00 00 and -1 becomes FF FF FF FF.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF. A sheet
// saved in a legacy code page fails here instead of showing garbage in the game.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // Smallest code point that needs this many bytes; a lower result is an overlong form. C0
        // 80 decodes to 0, below 0x80, and is refused.
        char32_t min = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
            code = lead & 0x07;
        } else {
            // A stray continuation byte (80 to BF) or a byte from F8 up cannot start a sequence.
            return false;
        }
        // Refuses a sequence cut off by the end of the text, and keeps text[i + k] below in
        // bounds.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Turns one cell into bytes, carrying the source name, line and column so that a failure can say
// where it happened. It holds the name as a view and the column by reference, so it must not
// outlive either; BakeTable makes a temporary for each use.
class CellBaker {
public:
    CellBaker(std::string_view sourceName, std::size_t line, const Column& column)
        : sourceName_(sourceName), line_(line), column_(column) {}

    std::int32_t ParseInt32(std::string_view text) const {
        const std::string_view digits = Trim(text);
        if (digits.empty()) {
            Fail("empty, an int32 is required");
        }
        std::int32_t value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc::result_out_of_range) {
            Fail("'" + std::string(digits) + "' does not fit in an int32");
        }
        // from_chars stops at the first character it cannot use, so end must be compared too:
        // "12x" parses as 12 and is refused here. It takes a leading minus but no plus.
        if (error != std::errc() || end != digits.data() + digits.size()) {
            Fail("'" + std::string(digits) + "' is not a decimal integer");
        }
        return value;
    }

    void Bake(const std::string& cell, std::vector<std::uint8_t>& out) const {
        switch (column_.type) {
            case ColumnType::Int32:
                PutInt32(out, ParseInt32(cell));
                return;
            case ColumnType::Int32Array:
                BakeArray(cell, out);
                return;
            case ColumnType::String:
                BakeString(cell, out);
                return;
        }
    }

private:
    void BakeArray(std::string_view cell, std::vector<std::uint8_t>& out) const {
        std::vector<std::int32_t> elements;
        // Without this test a blank cell would enter the loop as one empty element and fail,
        // instead of baking to a count of 0.
        if (!Trim(cell).empty()) {
            std::size_t start = 0;
            while (true) {
                const std::size_t end = cell.find(kArraySeparator, start);
                // For the last element end is npos, and the oversized length makes substr take the
                // rest. "2|3" gives "2" from 0 to 1, then "3" from 2 on; "2|" fails on element 2.
                const std::string_view element = cell.substr(start, end - start);
                if (Trim(element).empty()) {
                    Fail("element " + std::to_string(elements.size() + 1) +
                         " is empty; separate elements with a single '" + kArraySeparator + "'");
                }
                elements.push_back(ParseInt32(element));
                if (end == std::string_view::npos) {
                    break;
                }
                start = end + 1;
            }
        }
        // The count precedes the elements, so they are collected first. "2|3" takes 12 bytes: the
        // count 2, then 2 and 3.
        PutInt32(out, static_cast<std::int32_t>(elements.size()));
        for (const std::int32_t element : elements) {
            PutInt32(out, element);
        }
    }

    void BakeString(const std::string& cell, std::vector<std::uint8_t>& out) const {
        if (cell.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
            Fail(std::to_string(cell.size()) + " bytes of text, at most 32767 fit");
        }
        if (!IsValidUtf8(cell)) {
            Fail("the text is not UTF-8; save the sheet as UTF-8 CSV");
        }
        // The size check above makes this cast lossless. A text of 300 bytes gets the prefix 2C
        // 01.
        const auto length = static_cast<std::uint16_t>(cell.size());
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.insert(out.end(), cell.begin(), cell.end());
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw BakeError(At(sourceName_, line_) + "column " + std::string(column_.name) + ": " +
                        what);
    }

    std::string_view sourceName_;
    std::size_t line_;
    const Column& column_;
};

std::string HeaderText(const TableSchema& schema) {
    std::string text;
    for (const Column& column : schema.columns) {
        if (!text.empty()) {
            text += ',';
        }
        text += column.name;
    }
    return text;
}

}  // namespace

std::span<const TableSchema> Schemas() {
    return kSchemas;
}

// The match is exact and case-sensitive, so "level" finds nothing.
const TableSchema* FindSchema(std::string_view kind) {
    for (const TableSchema& schema : kSchemas) {
        if (schema.kind == kind) {
            return &schema;
        }
    }
    return nullptr;
}

// Both slash styles are accepted on every platform, so "data\Level.csv" gives "Level". The suffix
// is case-sensitive: "Level.CSV" stays whole.
std::string KindFromPath(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.ends_with(".csv")) {
        name.remove_suffix(4);
    }
    return std::string(name);
}

std::vector<std::uint8_t> BakeTable(const TableSchema& schema, std::string_view csvText,
                                    std::string_view sourceName) {
    const std::vector<CsvRow> rows = ReadCsv(csvText, sourceName);
    // ReadCsv has already dropped blank rows, so a sheet of nothing but blank lines ends here too.
    // front() and the size() - 1 below rely on there being a row.
    if (rows.empty()) {
        throw BakeError(std::string(sourceName) + ": no header row; the first row must be " +
                        HeaderText(schema));
    }

    const CsvRow& header = rows.front();
    bool headerMatches = header.cells.size() == schema.columns.size();
    // A differing cell count skips the loop, which keeps both indexes in range; the first wrong
    // name ends it. Names are trimmed before comparing, so " Id" passes, but case has to match.
    for (std::size_t c = 0; headerMatches && c < header.cells.size(); ++c) {
        headerMatches = Trim(header.cells[c]) == schema.columns[c].name;
    }
    if (!headerMatches) {
        throw BakeError(At(sourceName, header.line) + "the header of a " +
                        std::string(schema.kind) + " sheet must be " + HeaderText(schema));
    }

    std::vector<std::uint8_t> out;
    PutInt32(out, static_cast<std::int32_t>(rows.size() - 1));
    // Id (the first column of every table) -> line, to name both rows of a repeated id.
    std::map<std::int32_t, std::size_t> idLines;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // Too few or too many cells are refused rather than padded or cut, which also keeps
        // row.cells[c] below in bounds.
        if (row.cells.size() != schema.columns.size()) {
            throw BakeError(At(sourceName, row.line) + std::to_string(row.cells.size()) +
                            " cells, the header has " + std::to_string(schema.columns.size()));
        }
        // Parsed here before any byte of the row is written, and again by Bake. Comparing numbers
        // rather than text makes "7" and "07" the same Id.
        const std::int32_t id =
            CellBaker(sourceName, row.line, schema.columns[0]).ParseInt32(row.cells[0]);
        const auto [it, added] = idLines.emplace(id, row.line);
        if (!added) {
            // emplace leaves an existing entry alone, so it->second is still the line of the first
            // use.
            throw BakeError(At(sourceName, row.line) + "Id " + std::to_string(id) +
                            " is already used on line " + std::to_string(it->second));
        }
        for (std::size_t c = 0; c < schema.columns.size(); ++c) {
            CellBaker(sourceName, row.line, schema.columns[c]).Bake(row.cells[c], out);
        }
    }
    return out;
}

}  // namespace tablebake
