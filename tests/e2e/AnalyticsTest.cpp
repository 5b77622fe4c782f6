/*
 * Launches the real game as a child process and checks the analytics lines and the save it leaves
 * behind. SetUp builds a private game tree under root, made of links plus one report setting of
 * its own. Play then runs the game inside that tree with a folder from DataFolder, and the tests
 * read the files in that folder back with ReadLines and ReadBytes. The process id in root's name
 * keeps test processes running side by side apart, and TearDown deletes the tree after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Json = nlohmann::ordered_json;

// SetUp writes this into the report setting. It is distinctive, so a plain text search can show
// whether it turns up in the log or in the game's output.
constexpr const char* kDeveloperKey = "E2E-DEVKEY-5b1c0e";

struct RunResult {
    // Stays -1 when the pipe could not be opened or the shell did not exit normally, so a check
    // for 0 fails in those cases too.
    int exitCode = -1;
    std::string output;
};

// The real executable, headless, started in folder (where it finds its assets), with the
// output of both streams.
RunResult RunIn(const fs::path& folder, const std::string& arguments) {
    // The && keeps the game from starting when the folder cannot be entered; the shell's nonzero
    // status is then the result.
    const std::string command = "cd '" + folder.string() + "' && '" +
                                std::string(LANECHASE_EXECUTABLE) + "' " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 512> buffer{};
    // Each call reads at most 511 characters, so a longer line arrives in pieces that the
    // appending joins again. Reading on to the end before pclose matters: pclose waits for the
    // child, which could block on a full pipe.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code itself, and WEXITSTATUS only has a meaning
    // after a normal exit.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A missing file gives an empty list rather than an error, so the callers' size checks are what
// catch a log that was never written.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// ordered_json keeps the members in the order of the text, so comparing these keys with
// ElementsAre checks their order as well as their names.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

// Binary mode keeps the bytes as stored, for an exact comparison of two saves. A missing file
// reads as an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped game with a publisher's developer key in its report setting: a copy of the
// asset tree made of links to the shipped files, but for that one setting.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) /
               ("lanechase-e2e-analytics-" + std::to_string(static_cast<long>(::getpid())));
        // Leftovers of an earlier process with the same id would make the link creation below fail
        // on names that exist already.
        fs::remove_all(root);
        const fs::path shipped = fs::path(LANECHASE_SOURCE_ROOT) / "assets" / "Game";
        const fs::path game = root / "game" / "assets" / "Game";
        fs::create_directories(game / "Setting");
        for (const auto& entry : fs::directory_iterator(shipped)) {
            // Setting becomes a real folder filled with links. If it were a link itself, writing
            // the report setting below would go through to the shipped file.
            if (entry.path().filename() != "Setting") {
                fs::create_directory_symlink(entry.path(), game / entry.path().filename());
            }
        }
        for (const auto& entry : fs::directory_iterator(shipped / "Setting")) {
            if (entry.path().filename() != "ReportSetting.asset") {
                fs::create_symlink(entry.path(), game / "Setting" / entry.path().filename());
            }
        }
        // The stream is a temporary, closed at the end of this statement, so the setting is
        // complete on disk before a test starts the game.
        std::ofstream(game / "Setting" / "ReportSetting.asset") << Json{
            {"type", "ReportSetting"},
            {"data",
             {{"appsFlyerDevKeyIOS", ""},
              {"appsFlyerDevKeyAndroid", kDeveloperKey},
              {"appsFlyerIosAppId", ""}}}}.dump(2);
    }
    // remove_all deletes the links themselves and does not follow them, so the shipped assets
    // stay.
    void TearDown() override { fs::remove_all(root); }

    // A fresh data folder. Machines without a machine id keep a generated device id in the
    // data folder; the same one in every folder keeps the runs comparable there too.
    fs::path DataFolder(const std::string& name) {
        const fs::path folder = root / name;
        fs::create_directories(folder);
        std::ofstream(folder / "device-id") << "0123456789abcdef0123456789abcdef\n";
        return folder;
    }

    // Seed and duration are fixed, so two calls differ only in the data folder and what it already
    // holds.
    RunResult Play(const fs::path& data) {
        return RunIn(root / "game", "--headless --autoplay --seed 5 --seconds 20 --data-dir '" +
                                        data.string() + "'");
    }

    // Holds the game tree in "game" and the data folders next to it, so nothing a run saves lands
    // among the assets.
    fs::path root;
};

TEST_F(AnalyticsTest, TheGameReadsItsReportSettingFromTheCopiedTree) {
    // Without this the key checks below would prove nothing: a broken setting in the copy
    // must be what the game complains about.
    fs::path setting = root / "game" / "assets" / "Game" / "Setting" / "ReportSetting.asset";
    // The number 1 stands where the key's text belongs. Writing here is possible without touching
    // the shipped assets because SetUp made this one file a real one, not a link.
    std::ofstream(setting) << R"({"type": "ReportSetting", "data": {"appsFlyerDevKeyAndroid": 1}})";
    const RunResult run = RunIn(
        root / "game", "--headless --frames 30 --data-dir '" + DataFolder("broken").string() + "'");
    EXPECT_NE(run.output.find("Setting/ReportSetting.asset"), std::string::npos) << run.output;
}

TEST_F(AnalyticsTest, AHeadlessPlayThroughWritesTheEventsOfBothServices) {
    const fs::path data = DataFolder("first");
    const RunResult run = Play(data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = ReadLines(data / "analytics.jsonl");
    // Has to stop the test, since the checks after the loop index events[0] and events[1]
    // directly.
    ASSERT_GE(lines.size(), 6u) << run.output;

    std::vector<Json> events;
    for (const std::string& text : lines) {
        // accept tests the syntax without throwing, so a malformed line fails with its own text
        // instead of ending the test with a parse exception.
        ASSERT_TRUE(Json::accept(text)) << text;
        const Json line = Json::parse(text);
        EXPECT_THAT(KeysOf(line), ElementsAre("service", "event", "params", "time")) << text;
        EXPECT_TRUE(line["service"] == "attribution" || line["service"] == "social") << text;
        // Parameters are strings even when they count something, which is why the login count is
        // compared with "1" and the level with "1" further down.
        for (const auto& item : line["params"].items()) {
            EXPECT_TRUE(item.value().is_string()) << text;
        }
        EXPECT_EQ(text.find(kDeveloperKey), std::string::npos) << text;
        events.push_back(line);
    }
    EXPECT_EQ(run.output.find(kDeveloperKey), std::string::npos) << run.output;

    // The first launch registers first, once per service; headless has no GPU to offer.
    ASSERT_EQ(events[0]["event"], "qx_Pub_Progress_Res");
    EXPECT_EQ(events[1]["event"], "qx_Pub_Progress_Res");
    EXPECT_EQ(events[0]["service"], "attribution");
    EXPECT_EQ(events[1]["service"], "social");
    EXPECT_THAT(KeysOf(events[0]["params"]),
                ElementsAre("TotalLoginTimes", "TotalGameLength", "Version", "GameVariantName",
                            "DeviceID", "ComputeShaderSupport"));
    EXPECT_EQ(events[0]["params"]["TotalLoginTimes"], "1");
    EXPECT_EQ(events[0]["params"]["ComputeShaderSupport"], "0");
    // Both services get the same parameters for one event; only the service name tells the two
    // lines apart.
    EXPECT_EQ(events[0]["params"], events[1]["params"]);

    std::vector<Json> levelStarts;
    for (const Json& event : events) {
        if (event["event"] == "qx_Pub_Progress_Start") {
            levelStarts.push_back(event);
        }
    }
    ASSERT_EQ(levelStarts.size(), 2u) << "one level, two services";
    for (const Json& start : levelStarts) {
        EXPECT_THAT(KeysOf(start["params"]),
                    ElementsAre("TotalLoginTimes", "TotalGameLength", "Version", "GameVariantName",
                                "DeviceID", "Level"));
        EXPECT_EQ(start["params"]["Level"], "1");
    }
}

TEST_F(AnalyticsTest, ASecondLaunchRegistersNothingAndASeededRunRepeats) {
    const fs::path data = DataFolder("again");
    ASSERT_EQ(Play(data).exitCode, 0);
    // Taken now because the later launch into the same folder adds lines to this file.
    const std::vector<std::string> firstRun = ReadLines(data / "analytics.jsonl");

    const fs::path other = DataFolder("other");
    ASSERT_EQ(Play(other).exitCode, 0);
    // Times and all: a seeded headless run's clock starts from a fixed date.
    EXPECT_EQ(ReadLines(other / "analytics.jsonl"), firstRun);
    // Both comparisons have to come before data is launched again, while each folder has seen
    // exactly one run.
    EXPECT_EQ(ReadBytes(other / "save.dat"), ReadBytes(data / "save.dat"));

    const RunResult second = Play(data);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<std::string> lines = ReadLines(data / "analytics.jsonl");
    // Guarantees that the range below stays within lines and that the loop after it has at least
    // one new line to check.
    ASSERT_GT(lines.size(), firstRun.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + firstRun.size()), firstRun)
        << "the first run's lines stay as they were";
    for (std::size_t i = firstRun.size(); i < lines.size(); ++i) {
        const Json line = Json::parse(lines[i]);
        // Registration belongs to the first launch alone, and a login count of 2 shows that the
        // second launch picked up what the first one stored.
        EXPECT_NE(line["event"], "qx_Pub_Progress_Res") << lines[i];
        EXPECT_EQ(line["params"]["TotalLoginTimes"], "2") << lines[i];
    }
}

}  // namespace
