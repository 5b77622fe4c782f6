// Every committed table file is exactly what its sheet bakes to, so an edited sheet cannot ship
// with a stale table (or the reverse).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/tablebake/TableBaker.h"

namespace tablebake {
namespace {

const std::filesystem::path kTableFolder =
    std::filesystem::path(LANECHASE_SOURCE_ROOT) / "assets" / "Game" / "Table";

// Binary mode keeps line endings as they are on disk, so byte positions stay true. A file that
// cannot be opened reads as empty.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns names without their extension, so that Level.csv and Level.bytes both give "Level" and
// can be compared.
std::vector<std::string> FilesEndingWith(const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kTableFolder)) {
        if (entry.path().extension() == extension) {
            names.push_back(entry.path().stem().string());
        }
    }
    // A directory is listed in no set order; sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

class TableDriftTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TableDriftTest, CommittedTableMatchesAFreshBake) {
    const std::string& name = GetParam();
    const std::filesystem::path sheet = kTableFolder / (name + ".csv");
    const std::filesystem::path table = kTableFolder / (name + ".bytes");
    ASSERT_TRUE(std::filesystem::exists(table)) << table << " has never been baked";
    // The sheet's file name picks its schema, so each .csv in the folder must be named after a
    // known kind.
    const TableSchema* schema = FindSchema(KindFromPath(sheet.string()));
    ASSERT_NE(schema, nullptr) << "no table kind is named " << name;

    const std::vector<std::uint8_t> baked = BakeTable(*schema, ReadFile(sheet), sheet.string());
    const std::string committed = ReadFile(table);
    // This form of mismatch stops at the end of the shorter range, so both iterators must reach
    // their ends for the files to be equal. If 20 baked bytes match the start of 24 committed
    // ones, only bakedAt is at its end and byte 20 is reported. The cast matters where char is
    // signed: 0xFF would otherwise compare as -1 against 255.
    const auto [bakedAt, committedAt] =
        std::mismatch(baked.begin(), baked.end(), committed.begin(), committed.end(),
                      [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
    EXPECT_TRUE(bakedAt == baked.end() && committedAt == committed.end())
        << table << " differs from a fresh bake of " << sheet.filename() << " at byte "
        << (bakedAt - baked.begin()) << " (committed " << committed.size() << " bytes, baked "
        << baked.size() << "); rebake with: cmake --build --preset dev --target bake_tables";
}

INSTANTIATE_TEST_SUITE_P(Sheets, TableDriftTest, ::testing::ValuesIn(FilesEndingWith(".csv")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The sheet name becomes part of the test name, so it may hold only
                             // letters, digits and underscores.
                             return info.param;
                         });

// The test above starts from the sheets and would not notice a table whose sheet is gone.
TEST(TableSheetsTest, EveryTableFileHasItsSheet) {
    const std::vector<std::string> sheets = FilesEndingWith(".csv");
    for (const std::string& table : FilesEndingWith(".bytes")) {
        EXPECT_NE(std::find(sheets.begin(), sheets.end(), table), sheets.end())
            << table << ".bytes has no " << table << ".csv to bake it from";
    }
    // Deleting a sheet together with its table would pass the other checks, so the required names
    // are listed here.
    for (const char* loaded : {"Level", "UpgradePrice", "Task"}) {
        EXPECT_NE(std::find(sheets.begin(), sheets.end(), loaded), sheets.end())
            << "the game loads " << loaded << " at start-up";
    }
}

}  // namespace
}  // namespace tablebake
