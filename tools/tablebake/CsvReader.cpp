/*
 * Splits a whole CSV text into rows in one forward pass, with a single index shared by the loop
 * and its two lambdas. Each turn of the outer loop reads one cell, quoted or bare, then acts on
 * what stopped it: a comma closes the cell, a line break or the end of the text closes the row.
 * The line counter moves only when a line break is consumed, so row numbers and errors refer to
 * lines of the source, not to rows. Malformed quoting throws, so no partial result comes back.
 */
#include "tools/tablebake/CsvReader.h"

#include <algorithm>

namespace tablebake {

namespace {

std::string At(std::string_view sourceName, std::size_t line) {
    return std::string(sourceName) + ":" + std::to_string(line) + ": ";
}

bool AllEmpty(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
}

}  // namespace

std::vector<CsvRow> ReadCsv(std::string_view text, std::string_view sourceName) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }

    std::vector<CsvRow> rows;
    CsvRow row{1, {}};
    std::string cell;
    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();

    // Consumes one line break at i, if there is one.
    const auto takeLineBreak = [&]() {
        // CRLF must count as one break; taking the CR alone would leave the LF to count as a
        // second line and shift every later line number.
        if (i < n && text[i] == '\r') {
            ++i;
            if (i < n && text[i] == '\n') {
                ++i;
            }
            ++line;
            return true;
        }
        if (i < n && text[i] == '\n') {
            ++i;
            ++line;
            return true;
        }
        return false;
    };
    const auto endRow = [&]() {
        row.cells.push_back(std::move(cell));
        cell.clear();
        if (!AllEmpty(row.cells)) {
            rows.push_back(std::move(row));
        }
        // After a line break, line already names the next line, which is where the fresh row
        // starts.
        row = CsvRow{line, {}};
    };

    while (true) {
        // At the start of a cell.
        if (i < n && text[i] == '"') {
            // line advances over breaks inside the cell, so the opening line is kept to report an
            // unclosed quote where it began.
            const std::size_t openLine = line;
            ++i;
            while (true) {
                if (i >= n) {
                    throw BakeError(At(sourceName, openLine) +
                                    "a quoted cell is not closed before the end of the file");
                }
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\r' || text[i] == '\n') {
                    // Kept as a plain LF, whatever the sheet was saved with.
                    takeLineBreak();
                    cell += '\n';
                    continue;
                }
                cell += text[i++];
            }
            if (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                throw BakeError(At(sourceName, line) + "text after the closing quote of a cell");
            }
        } else {
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') {
                    throw BakeError(At(sourceName, line) +
                                    "a quote inside an unquoted cell; quote the whole cell and "
                                    "double the quotes in it");
                }
                cell += text[i++];
            }
        }

        // A text ending right after a comma arrives here with an empty cell, so "1," yields two
        // cells.
        if (i >= n) {
            endRow();
            break;
        }
        if (text[i] == ',') {
            ++i;
            row.cells.push_back(std::move(cell));
            cell.clear();
            continue;
        }
        takeLineBreak();
        endRow();
        if (i >= n) {
            break;
        }
    }
    return rows;
}

}  // namespace tablebake
