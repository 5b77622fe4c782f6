/*
 * Checks ParseLaunchOptions by passing argument lists and looking at the error text and the parsed
 * options. Accepted input must leave the error empty; refused input must name the offending option
 * or value in it. The tests for --data-dir need real paths, so they work in a scratch folder that
 * lives as long as the test's local object.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app {
namespace {

// A scratch folder of this process holding one regular file, "file".
class ScratchFolder {
public:
    // The process id keeps test processes that run at the same time apart. Within one process the
    // name is the same each time, so only one ScratchFolder may be alive at once: the first to be
    // destroyed would delete the other's files.
    ScratchFolder()
        : folder_(std::filesystem::path(::testing::TempDir()) /
                  ("lanechase-options-" + std::to_string(static_cast<long>(::getpid())))) {
        std::filesystem::create_directories(folder_);
        // The temporary stream closes at the end of the statement, so the file is on disk before a
        // test uses it.
        std::ofstream(folder_ / "file") << "not a folder";
    }
    ~ScratchFolder() { std::filesystem::remove_all(folder_); }
    // A copy would delete the folder while the original still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Only joins the names and creates nothing, so a test can ask for a path that does not exist.
    // An empty name gives the folder itself with a trailing separator.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

TEST(LaunchOptionsTest, ReadsEveryOption) {
    // The data folder is looked at, so it is one of this test's own.
    const ScratchFolder scratch;
    // "x" is never created by this test; a folder that does not exist yet is accepted.
    const std::string dataDir = scratch.Path("x");
    const ParseResult r = ParseLaunchOptions({"--headless",
                                              "--autoplay",
                                              "--frames",
                                              "120",
                                              "--seed",
                                              "7",
                                              "--data-dir",
                                              dataDir,
                                              "--screenshot",
                                              "shot.png",
                                              "--at-frame",
                                              "30",
                                              "--editor",
                                              "--console-action",
                                              "ClearSaveData",
                                              "--seconds",
                                              "2.5",
                                              "--quality",
                                              "2",
                                              "--frame-time",
                                              "0.025"});
    // Stops the test here on a parse error, as the option values below would then say little.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_TRUE(r.options.editor);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, dataDir);
    EXPECT_EQ(r.options.screenshotFile, "shot.png");
    EXPECT_EQ(r.options.screenshotFrame, 30);
    // 2.5 has an exact binary form, so plain equality holds.
    EXPECT_EQ(r.options.seconds, 2.5);
    EXPECT_EQ(r.options.consoleActions, std::vector<std::string>{"ClearSaveData"});
    EXPECT_EQ(r.options.quality, 2);
    // The fallback 0 makes an unset option fail the comparison, where reading an empty optional
    // would not be allowed.
    EXPECT_FLOAT_EQ(r.options.frameTime.value_or(0.0f), 0.025f);
}

TEST(LaunchOptionsTest, DefaultsNeedNoArguments) {
    const ParseResult r = ParseLaunchOptions({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    // Unset is a state of its own, distinct from a count of 0. The screenshot frame instead starts
    // at 1, the lowest value used here, since the next test expects 0 to be refused.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_EQ(r.options.screenshotFrame, 1);
    EXPECT_FALSE(r.options.quality.has_value());
    EXPECT_FALSE(r.options.realTime);
    EXPECT_TRUE(ParseLaunchOptions({"--real-time"}).options.realTime);
}

TEST(LaunchOptionsTest, BadArgumentsAreNamedInTheError) {
    const ScratchFolder scratch;
    const std::string file = scratch.Path("file");
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, searched for as a substring, so most rows pin down only
        // the quoted value.
        std::string mentions;
    };
    // The number limits sit just past what fits: 2147483648 is one more than the largest int, and
    // 35791394.5 is half a second over the maximum. In the last row the path itself does not
    // exist, but its parent is a regular file, so no folder could be made there.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "-3"}, "'-3'"},
        {{"--seconds", "1s"}, "'1s'"},
        {{"--seed", "x"}, "'x'"},
        {{"--at-frame", "0"}, "'0'"},
        {{"--fly"}, "'--fly'"},
        {{"--quality"}, "--quality needs a value"},
        {{"--quality", "low"}, "'low'"},
        {{"--quality", "-1"}, "'-1'"},
        {{"--quality", "1.5"}, "'1.5'"},
        {{"--frame-time", "0"}, "'0'"},
        {{"--frame-time", "2"}, "'2'"},
        {{"--frame-time", "fast"}, "'fast'"},
        // A wall-clock frame needs a window, and a fixed frame length is the opposite of one.
        {{"--real-time", "--headless"}, "--real-time needs a window; leave out --headless"},
        {{"--real-time", "--frame-time", "0.02"}, "--real-time and --frame-time both set"},
        // Only finite decimal seconds that the frame count can hold; strtod took all of these.
        {{"--seconds", "inf"}, "--seconds needs a number of seconds from 0 to 35791394, got 'inf'"},
        {{"--seconds", "nan"}, "'nan'"},
        {{"--seconds", "0x10"}, "'0x10'"},
        {{"--seconds", "1e3"}, "'1e3'"},
        {{"--seconds", "-1"}, "'-1'"},
        {{"--seconds", "+5"}, "'+5'"},
        {{"--seconds", "1.2.3"}, "'1.2.3'"},
        {{"--seconds", "."}, "'.'"},
        {{"--seconds", "35791394.5"}, "'35791394.5'"},
        {{"--seconds", "1000000000000000000000000000000"}, "'1000000000000000000000000000000'"},
        {{"--frames", "2147483648"}, "'2147483648'"},
        // A data folder the game could save nothing in.
        {{"--data-dir", ""}, "--data-dir needs a folder, got ''"},
        {{"--data-dir", file}, "--data-dir needs a folder, got '" + file + "', which is a file"},
        {{"--data-dir", file + "/save"}, "got '" + file + "/save', which is a file or lies under"},
    };
    for (const Case& c : cases) {
        const ParseResult r = ParseLaunchOptions(c.args);
        // An empty error contains none of these texts, so input that is wrongly accepted fails
        // here too.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(LaunchOptionsTest, SecondsAreDecimalNumbersUpToTheLongestFrameCount) {
    struct Case {
        const char* text;
        double seconds;
    };
    // Digits may be missing on one side of the point, though not on both, as the lone "." in the
    // test above is refused. Leading zeros do not switch to octal: "007" is 7.
    const Case cases[] = {
        {"0", 0.0},
        {"2", 2.0},
        {"2.5", 2.5},
        {".5", 0.5},
        {"7.", 7.0},
        {"007", 7.0},
        {"35791394", LaunchOptions::kMaxSeconds},
    };
    // The most seconds are as many frames of 1/60 s as an int counts.
    EXPECT_EQ(LaunchOptions::kMaxSeconds, 35791394.0);
    // 35791394 * 60 is 2147483640, 7 below the largest int; one second more would give 2147483700
    // and overflow the frame count.
    EXPECT_LE(LaunchOptions::kMaxSeconds * 60.0, 2147483647.0);
    for (const Case& c : cases) {
        const ParseResult r = ParseLaunchOptions({"--seconds", c.text});
        EXPECT_EQ(r.error, "") << c.text;
        // The values in the table are whole numbers or halves, which a double holds exactly, so no
        // tolerance is needed.
        EXPECT_EQ(r.options.seconds, c.seconds) << c.text;
    }
}

TEST(LaunchOptionsTest, TheDataDirIsAFolderOrAPlaceForOne) {
    const ScratchFolder scratch;
    // In turn a folder that exists, one that is missing, and one whose parent is missing as well.
    for (const std::string& dir :
         {scratch.Path(""), scratch.Path("new"), scratch.Path("new/deeper")}) {
        const ParseResult r = ParseLaunchOptions({"--data-dir", dir});
        EXPECT_EQ(r.error, "") << dir;
        // The text is kept as given, including the trailing separator of the first path.
        EXPECT_EQ(r.options.dataDir, dir);
    }
}

}  // namespace
}  // namespace app
