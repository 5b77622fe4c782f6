/*
 * Tests splitting CSV text into rows of cells, each row carrying the line it starts on. Good text
 * is checked first for its cells and then for its line numbers. Broken text goes through a
 * parameterised test that expects a BakeError with the exact message.
 */
#include "tools/tablebake/CsvReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tablebake {
namespace {

using Cells = std::vector<std::string>;

TEST(CsvReaderTest, SplitsQuotedCellsAsSpreadsheetsWriteThem) {
    const std::vector<CsvRow> rows = ReadCsv(
        "\xEF\xBB\xBFId,Text\r\n"
        "1,\"Turn left, then right\"\r\n"
        "2,\"Say \"\"go\"\"\"\r\n"
        "\r\n"
        ",,\n"
        "3,\"two\r\nlines\"\n"
        "4,\n"
        "5, spaced \r"
        "6,\"\"",
        "t.csv");

    // The blank line and the row of bare commas give no row, while "4," stays because one of its
    // cells is filled.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].cells, (Cells{"Id", "Text"}));  // the byte order mark is dropped
    EXPECT_EQ(rows[1].cells, (Cells{"1", "Turn left, then right"}));
    EXPECT_EQ(rows[2].cells, (Cells{"2", "Say \"go\""}));
    // A CRLF inside a quoted cell is stored as a single \n.
    EXPECT_EQ(rows[3].cells, (Cells{"3", "two\nlines"}));
    EXPECT_EQ(rows[4].cells, (Cells{"4", ""}));
    // Spaces around an unquoted cell are kept, and a lone \r ends the row.
    EXPECT_EQ(rows[5].cells, (Cells{"5", " spaced "}));
    EXPECT_EQ(rows[6].cells, (Cells{"6", ""}));

    // Lines as an editor counts them, across skipped rows and line breaks inside a cell.
    std::vector<std::size_t> lines;
    for (const CsvRow& row : rows) {
        lines.push_back(row.line);
    }
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 3, 6, 8, 9, 10}));
}

TEST(CsvReaderTest, EmptyTextHasNoRows) {
    EXPECT_TRUE(ReadCsv("", "t.csv").empty());
    EXPECT_TRUE(ReadCsv("\n\n,\n", "t.csv").empty());
}

struct BadCsvCase {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest calls this to print a parameter, so a failure shows the case name.
void PrintTo(const BadCsvCase& c, std::ostream* os) {
    *os << c.name;
}

class BadCsvTest : public ::testing::TestWithParam<BadCsvCase> {};

TEST_P(BadCsvTest, NamesTheLine) {
    try {
        ReadCsv(GetParam().text, "Task.csv");
        FAIL() << "read a broken sheet";
    } catch (const BakeError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, BadCsvTest,
    ::testing::Values(
        BadCsvCase{"UnclosedQuote", "Id,Text\n1,ok\n2,\"open\nstill open",
                   "Task.csv:3: a quoted cell is not closed before the end of the file"},
        BadCsvCase{"TextAfterClosingQuote", "Id,Text\n1,\"a\"b\n",
                   "Task.csv:2: text after the closing quote of a cell"},
        BadCsvCase{"QuoteInsideUnquotedCell", "Id,Text\n\n1,5\" tall\n",
                   "Task.csv:3: a quote inside an unquoted cell; quote the whole cell and double "
                   "the quotes in it"}));

}  // namespace
}  // namespace tablebake
