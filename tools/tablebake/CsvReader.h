#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tablebake {

// A sheet that cannot be baked; the message starts with "<source>:<line>: " when a line is to
// blame, so editors and CI logs can jump to it.
class BakeError : public std::runtime_error {
public:
    explicit BakeError(const std::string& message) : std::runtime_error(message) {}
};

struct CsvRow {
    // 1-based line on which the row starts (a quoted cell may run over several lines).
    std::size_t line = 0;
    std::vector<std::string> cells;
};

// Splits comma-separated text into rows of cells. A cell that holds a comma, a quote or a line
// break is written in double quotes with its quotes doubled, as spreadsheets export it; a
// quote anywhere else is an error rather than a guess. Lines end with LF, CRLF or CR. A leading
// UTF-8 byte order mark is dropped. Rows whose cells are all empty (blank lines, the ",,,"
// rows spreadsheets leave below a sheet) are skipped.
std::vector<CsvRow> ReadCsv(std::string_view text, std::string_view sourceName);

}  // namespace tablebake
