// lanechase-tablebake: turns a table sheet (CSV) into the .bytes file the game reads, or checks
// that a committed .bytes file is still what its sheet bakes to.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DurableFile.h"
#include "tools/tablebake/TableBaker.h"

namespace {

// Spells out the kinds, columns, array separator and text limit by hand, so a change to any of
// them in the baker needs the same change here.
constexpr const char* kHelp =
    "Usage: lanechase-tablebake [--check] [KIND] IN.csv OUT.bytes\n"
    "\n"
    "Bakes the sheet IN.csv into the table file OUT.bytes. KIND is one of Level, UpgradePrice,\n"
    "Task, Character, Motorcycle; without it the kind is the sheet's file name (Level.csv is a\n"
    "Level sheet). With --check nothing is written: the exit code is 1 when OUT.bytes differs\n"
    "from a fresh bake of IN.csv.\n"
    "\n"
    "Sheet conventions:\n"
    "  - UTF-8 text (a byte order mark is allowed), comma-separated, one row per line.\n"
    "  - The first row is the header and names every column of the table, in file order:\n"
    "      Level         Id,StartRoadId,RoadIdsArray,FinishRoadId,AiCount,EnemyCarHealth,\n"
    "                    BoostRequireLevel,DamageRequireLevel,EvaluationCoin,RateIdsArray\n"
    "      UpgradePrice  Id,Price\n"
    "      Task          Id,TaskType,TaskValue,TaskText,TaskValueSuffix\n"
    "      Character     Id,EntityName\n"
    "      Motorcycle    Id,EntityName\n"
    "  - Every further row is one record, in the order the game lists them; Ids are unique.\n"
    "  - Integer cells: decimal int32; spaces around the number are ignored.\n"
    "  - Array cells (...Array columns): integers separated by '|', e.g. 2|3|5; an empty cell\n"
    "    is an empty array.\n"
    "  - Text cells: kept byte for byte (spaces included), at most 32767 bytes. A cell holding\n"
    "    a comma, a quote or a line break is quoted: \"Say \"\"hi\"\", then go\". A line break\n"
    "    inside a quoted cell is stored as LF.\n"
    "  - Rows whose cells are all empty are skipped.\n"
    "\n"
    "Exit codes: 0 done, 1 sheet error or drift, 2 usage error.\n";

// Binary mode matters on Windows, where text mode would turn CRLF into LF and --check would
// compare altered bytes. An empty file is a success with empty text; false means the caller should
// not use text.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

// Works in stages: arguments, schema, sheet, bake, then compare or write. The output path is not
// touched until the bake has succeeded, so a bad sheet leaves the old table as it was.
int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Help wins as soon as it is reached, whatever came before it. It goes to stdout because
        // it was asked for; the same text after a wrong argument count goes to stderr.
        if (argument == "--help" || argument == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (argument == "--check") {
            check = true;
        } else {
            // A mistyped option lands here as well. Followed by a sheet and an output it takes the
            // place of KIND, and is refused as an unknown kind with exit code 2.
            arguments.emplace_back(argument);
        }
    }
    if (arguments.size() != 2 && arguments.size() != 3) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    // Counting from the end finds the two paths with or without KIND in front: the sheet is
    // argument 0 of two, or 1 of three.
    const std::string& inPath = arguments[arguments.size() - 2];
    const std::string& outPath = arguments.back();
    const std::string kind =
        arguments.size() == 3 ? arguments.front() : tablebake::KindFromPath(inPath);
    // Looked up before any file is opened, so a wrong kind is a usage error (2) even when the
    // sheet is missing.
    const tablebake::TableSchema* schema = tablebake::FindSchema(kind);
    if (schema == nullptr) {
        std::fprintf(stderr, "lanechase-tablebake: unknown table kind '%s'\n", kind.c_str());
        return 2;
    }

    std::string csv;
    if (!ReadFile(inPath, csv)) {
        std::fprintf(stderr, "lanechase-tablebake: cannot read %s\n", inPath.c_str());
        return 1;
    }
    std::vector<std::uint8_t> baked;
    try {
        baked = tablebake::BakeTable(*schema, csv, inPath);
    } catch (const tablebake::BakeError& error) {
        // Printed without the program name, because the message already begins with the sheet's
        // path, given to BakeTable as the source name.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }

    // Every path through this branch returns, so --check cannot reach the write below.
    if (check) {
        std::string committed;
        if (!ReadFile(outPath, committed)) {
            std::fprintf(stderr, "lanechase-tablebake: cannot read %s\n", outPath.c_str());
            return 1;
        }
        // The sizes go first because this form of std::equal reads as many bytes from committed as
        // baked has. The cast is needed where char is signed: a stored FF would otherwise compare
        // as -1 against 255.
        if (committed.size() != baked.size() ||
            !std::equal(baked.begin(), baked.end(), committed.begin(),
                        [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); })) {
            std::fprintf(stderr, "%s is out of date with %s; rebake it\n", outPath.c_str(),
                         inPath.c_str());
            return 1;
        }
        return 0;
    }
    // Written beside the target and renamed over it, so an interrupted bake leaves the old file.
    if (!engine::WriteFileDurably(outPath, std::as_bytes(std::span(baked)),
                                  engine::FileAccess::Shared)) {
        std::fprintf(stderr, "lanechase-tablebake: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
