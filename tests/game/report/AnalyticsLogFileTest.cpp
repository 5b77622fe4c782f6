/*
 * Checks how analytics events become lines of JSON in analytics.jsonl, and what happens when that
 * file cannot take them. The first tests call the formatting functions of AnalyticsLogFile
 * directly, with fixed times and hard texts, and need no file. The fixture tests go the whole way:
 * ReportEventSystem hands an event to the desktop clients, which append one line per service to
 * the file in the data folder, and the test reads it back. The failure tests fix the rule that a
 * log that cannot be written costs one warning and no exception, and leaves no partial line
 * behind.
 */
#include "game/report/AnalyticsLogFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/core/Log.h"
#include "game/data/ReportSetting.h"
#include "game/data/SettingUtility.h"
#include "game/report/DesktopReportClients.h"
#include "tests/game/report/ReportTestSupport.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using Clock = std::chrono::system_clock;

// Gives an empty list for a file that cannot be opened, so callers check the size before they
// index. The newlines are dropped, and a last line without one would still count as a line.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Keeps the newlines, unlike ReadLines, so two results can be compared character by character. A
// file that cannot be opened reads as an empty text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds the entries in the order given, which is the order the written line must show. Add throws
// std::invalid_argument on a repeated key, so the entries need distinct keys.
ReportParameters Params(std::vector<std::pair<std::string, std::string>> entries) {
    ReportParameters parameters;
    for (auto& [key, value] : entries) {
        parameters.Add(key, value);
    }
    return parameters;
}

TEST(AnalyticsLogFileTimeTest, UtcIsoTextWithMilliseconds) {
    // The last two cases are the tricky ones: 29 February 2000 exists because 2000 is divisible by
    // 400, and -1 ms must round down to the second before the epoch and show .999, where plain
    // truncation would give second 0 and a negative remainder.
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1709622489123, "2024-03-05T07:08:09.123Z"},
        {951782400999, "2000-02-29T00:00:00.999Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const auto& [milliseconds, text] : cases) {
        // The cast is explicit because the tick of system_clock depends on the standard library.
        EXPECT_EQ(AnalyticsLogFile::FormatTime(
                      Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                          std::chrono::milliseconds(milliseconds)))),
                  text)
            << milliseconds;
    }
}

TEST(AnalyticsLogFileLineTest, OneObjectOfFourKeysWithTheParametersInTheirOrder) {
    const std::string line = AnalyticsLogFile::FormatLine(
        "social", "qx_test", Params({{"Zeta", "1"}, {"Alpha", "二"}}), Clock::time_point());
    EXPECT_EQ(line, R"({"service":"social","event":"qx_test","params":{"Zeta":"1","Alpha":"二"},)"
                    R"("time":"1970-01-01T00:00:00.000Z"})"
                    "\n");
    // A text that is not UTF-8 still makes a line of valid JSON.
    const std::string odd = AnalyticsLogFile::FormatLine(
        "social", "qx_test", Params({{"GameVariantName", "\xff"}}), Clock::time_point());
    EXPECT_TRUE(nlohmann::json::accept(odd)) << odd;
}

// The line is written by hand for speed; it must be exactly what the JSON library writes for
// the same object, escapes and UTF-8 included, and fall back to it for texts that are not
// UTF-8.
TEST(AnalyticsLogFileLineTest, HandWrittenLinesMatchTheJsonLibrary) {
    // The text with the NUL is built with its length, 15, because the constructor from a plain
    // literal would stop at the NUL. The texts after the emoji are each invalid UTF-8 in a
    // different way, so each must take the fallback.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "quote \" and backslash \\",
        "\b\f\n\r\t",
        std::string("nul \0 and \x01 \x1f \x7f", 15),
        "二 é 🚗",
        "\xff",              // not UTF-8
        "\xc0\xaf",          // overlong slash
        "\xed\xa0\x80",      // a surrogate
        "\xf4\x90\x80\x80",  // past U+10FFFF
        "\xe4\xba",          // cut short
    };
    for (const std::string& text : texts) {
        // Each text is tried in three places: as a value, as part of a key and, below, as the
        // event name. The added "k" also puts an ASCII letter right after the sequence that is cut
        // short, where a decoder could swallow it.
        const ReportParameters parameters = Params({{"Key", text}, {text + "k", "v"}});
        // ordered_json keeps the order of insertion. The plain json type sorts its keys and would
        // not match the line.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : parameters.Entries()) {
            params[key] = value;
        }
        nlohmann::ordered_json expected = nlohmann::ordered_json::object();
        expected["service"] = "social";
        expected["event"] = text;
        expected["params"] = std::move(params);
        expected["time"] = "1970-01-01T00:00:00.000Z";
        // The text already in the buffer must survive, since AppendLine adds to the end and does
        // not start the string again.
        std::string line = "kept ";
        AnalyticsLogFile::AppendLine(line, "social", text, parameters, Clock::time_point());
        // The arguments of dump ask for compact output with UTF-8 left unescaped; the replace
        // handler puts U+FFFD for invalid bytes, where the default handler would throw.
        EXPECT_EQ(line, "kept " +
                            expected.dump(-1, ' ', false,
                                          nlohmann::ordered_json::error_handler_t::replace) +
                            "\n")
            << ::testing::PrintToString(text);
    }
}

TEST(ReportParametersTest, ClearedParametersTakeNewTextsAndCompareByContent) {
    ReportParameters parameters =
        Params({{"A", "a long text that is not stored inline"}, {"B", "2"}});
    // Clear must hide the old entries completely: "A" is no longer found, and the comparison below
    // sees only what was added since.
    parameters.Clear();
    EXPECT_TRUE(parameters.Empty());
    EXPECT_EQ(parameters.Find("A"), nullptr);
    parameters.Add("C", "3");
    EXPECT_EQ(parameters, Params({{"C", "3"}}));
    EXPECT_NE(parameters, Params({{"C", "3"}, {"B", "2"}}));
    ASSERT_NE(parameters.Find("C"), nullptr);
    EXPECT_EQ(*parameters.Find("C"), "3");
    EXPECT_THROW(parameters.Add("C", "again"), std::invalid_argument);
}

using AnalyticsFileTest = ReportFixture;

TEST_F(AnalyticsFileTest, TheDesktopClientsWriteOneLinePerEventAndService) {
    StartData();
    report = SystemBase::New<ReportEventSystem>(CreateDesktopReportClients(dataFolder.string()));
    report->ReportGameLaunch();
    report->ReportLevelStart(1);

    // The report system is still alive here, so the lines must have reached the file by the time
    // each report call returns.
    const std::vector<std::string> lines = ReadLines(dataFolder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string> services;
    std::vector<std::string> events;
    std::vector<nlohmann::ordered_json> params;
    for (const std::string& text : lines) {
        const auto line = nlohmann::ordered_json::parse(text);
        std::vector<std::string> keys;
        for (const auto& item : line.items()) {
            keys.push_back(item.key());
        }
        EXPECT_THAT(keys, ElementsAre("service", "event", "params", "time")) << text;
        services.push_back(line["service"]);
        events.push_back(line["event"]);
        params.push_back(line["params"]);
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
            << text;
    }
    EXPECT_THAT(services, ElementsAre("attribution", "social", "attribution", "social"));
    EXPECT_THAT(events, ElementsAre("qx_Pub_Progress_Res", "qx_Pub_Progress_Res",
                                    "qx_Pub_Progress_Start", "qx_Pub_Progress_Start"));
    EXPECT_EQ(params[0], params[1]);
    EXPECT_EQ(params[2], params[3]);
    // The event's own key follows the defaults, so the last value is the Level passed to
    // ReportLevelStart.
    EXPECT_EQ(params[2].back(), "1");
    struct stat info {};
    ASSERT_EQ(::stat((dataFolder / "analytics.jsonl").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the lines name the device";
}

TEST_F(AnalyticsFileTest, NoDataFolderMeansNoClients) {
    EXPECT_TRUE(CreateDesktopReportClients("").empty());
}

// A data folder that cannot take the file, made by the case in the scratch folder.
struct UnwritableCase {
    const char* name;
    // Builds the obstacle and returns the folder to hand to the clients. It is a function because
    // the scratch folder is known only once the fixture runs, after the cases are registered.
    std::function<std::filesystem::path(const std::filesystem::path& scratch)> make;
};

class AnalyticsFileFailureTest : public ReportFixture,
                                 public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(AnalyticsFileFailureTest, LogsOnceAndThePlayGoesOn) {
    const std::filesystem::path folder = GetParam().make(dataFolder);
    StartData();
    // Opened after StartData, so nothing logged while the data starts is counted below.
    engine::ScopedLogCapture log;
    report = SystemBase::New<ReportEventSystem>(CreateDesktopReportClients(folder.string()));
    EXPECT_NO_THROW({
        report->ReportGameLaunch();
        report->ReportLevelStart(1);
        report->ReportGuide(1, 1);
    });
    // Three reports to two clients make six failed lines but one warning, so the clients do not
    // warn separately.
    EXPECT_EQ(log.Count(), 1) << log.Text();
    EXPECT_NE(log.Text().find(folder.string() + "/analytics.jsonl"), std::string::npos)
        << log.Text();
    EXPECT_EQ(report->LevelStarts().size(), 1u);
    // Nothing was written through a link either.
    EXPECT_FALSE(std::filesystem::exists(dataFolder / "elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, AnalyticsFileFailureTest,
    ::testing::Values(UnwritableCase{"MissingFolder",
                                     [](const std::filesystem::path& scratch) {
                                         // Neither level is created, so the log would have to make
                                         // its own folder to succeed.
                                         return scratch / "gone" / "deeper";
                                     }},
                      UnwritableCase{"FileIsAFolder",
                                     [](const std::filesystem::path& scratch) {
                                         std::filesystem::create_directories(scratch / "d" /
                                                                             "analytics.jsonl");
                                         return scratch / "d";
                                     }},
                      UnwritableCase{"FileIsALink",
                                     [](const std::filesystem::path& scratch) {
                                         std::filesystem::create_directories(scratch / "l");
                                         // The target does not exist. An open that followed the
                                         // link would create "elsewhere", which the test looks for
                                         // at the end.
                                         std::filesystem::create_symlink(
                                             scratch / "elsewhere",
                                             scratch / "l" / "analytics.jsonl");
                                         return scratch / "l";
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsFileTest, AFolderThatAppearsLaterGetsTheLaterLines) {
    const std::filesystem::path folder = dataFolder / "later";
    engine::ScopedLogCapture log;
    AnalyticsLogFile file(folder.string());
    // The line that failed is dropped, not queued: only the second event is in the file below. The
    // same object tries the path again on the next Append.
    EXPECT_FALSE(file.Append("social", "qx_first", {}));
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(file.Append("social", "qx_second", {}));
    const std::vector<std::string> lines = ReadLines(folder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("qx_second"), std::string::npos);
    EXPECT_EQ(log.Count(), 1);
}

TEST_F(AnalyticsFileTest, ALineTheSystemCutsShortIsTakenBackOff) {
    const std::filesystem::path path = dataFolder / "analytics.jsonl";
    {
        // The inner scope destroys this object before the fork, so the child works with one of its
        // own.
        AnalyticsLogFile file(dataFolder.string());
        ASSERT_TRUE(file.Append("social", "qx_whole", {}));
    }
    const std::string before = ReadText(path);
    // In a child, so the file size limit binds nothing else: room for a few more bytes only,
    // so the kernel writes part of the next line and refuses the rest.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // SIGXFSZ is ignored because its default action would kill the child; ignored, the write fails
    // with an error that Append can handle. The child leaves by _exit, so it runs neither the rest
    // of the test nor the exit handlers copied from the parent.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        // The limit is on the size of the whole file, so it starts from the present size. The next
        // line is longer than 20 bytes: its first 20 fit and the rest is refused.
        rlimit limit{static_cast<rlim_t>(before.size() + 20), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        AnalyticsLogFile file(dataFolder.string());
        const bool written = file.Append("social", "qx_torn", {});
        ::_exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal must
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the append reported success";
    EXPECT_EQ(ReadText(path), before);
}

TEST_F(AnalyticsFileTest, TheDeveloperKeyIsInNoLineAndInNoOutput) {
    const std::string key = "DEVKEY-7f3a91-do-not-leak";
    ReportSetting setting;
    engine::ReadContext ctx("test", engine::ReadMode::Strict);
    // Both platforms get the same key, so the test holds whichever one the system picks.
    engine::ReadRecord(engine::Json{{"appsFlyerDevKeyAndroid", key}, {"appsFlyerDevKeyIOS", key}},
                       setting, ctx);
    SettingUtility::SetReportSetting(&setting);
    StartData();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    report = SystemBase::New<ReportEventSystem>(CreateDesktopReportClients(dataFolder.string()));
    report->ReportGameLaunch();
    report->ReportLoginLoadingTime(100, 1);
    report->ReportLevelStart(1);
    report->ReportUpgrade(1, PlayerPropertyType::Boost, 2, 10);
    // And the failure path's message.
    auto unwritable = CreateDesktopReportClients((dataFolder / "gone").string());
    // These clients are given the key directly and then fail to write, so the warning is produced
    // by clients that know it.
    for (auto& client : unwritable) {
        client->Initialize(ReportClientSetup{key, "app"});
        client->SendEvent("qx_test", {});
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The setting is a local of this test, so its address must not stay registered after the test
    // ends.
    SettingUtility::SetReportSetting(nullptr);

    const std::string file = ReadText(dataFolder / "analytics.jsonl");
    // Four reports to two services make eight lines; the launch counts as a first one and so sends
    // its event too.
    EXPECT_EQ(ReadLines(dataFolder / "analytics.jsonl").size(), 8u);
    EXPECT_EQ(file.find(key), std::string::npos);
    // The beginning of the key is searched for as well, to catch a text that shows only part of
    // it.
    EXPECT_EQ(file.find("DEVKEY"), std::string::npos);
    EXPECT_EQ(out.find("DEVKEY"), std::string::npos) << out;
    EXPECT_EQ(err.find("DEVKEY"), std::string::npos) << err;
    // Proves that the capture really received the warning; without it, the searches for the key
    // could pass on empty output.
    EXPECT_NE(err.find("gone/analytics.jsonl"), std::string::npos) << "the warning was seen";
}

}  // namespace
}  // namespace game::testing
