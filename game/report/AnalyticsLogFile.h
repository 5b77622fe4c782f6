#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "game/report/ReportParameters.h"

namespace game {

// The desktop stand-in for the services' delivery: "analytics.jsonl" in the data folder, one
// JSON object a line, {"service", "event", "params", "time"}. Both desktop clients share one.
//
// Each line goes to the file in one append write, so a crash leaves whole lines only; a write
// the system cut short is taken back off the file. The file is opened without following a
// symbolic link and must be a plain file, so nothing placed in the folder can send the lines
// elsewhere. When the file cannot be opened or written, that is logged once and the game
// plays on; later lines try again quietly.
class AnalyticsLogFile {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // An empty clock is the system clock.
    explicit AnalyticsLogFile(const std::string& dataFolder, Clock clock = {});
    ~AnalyticsLogFile();
    AnalyticsLogFile(const AnalyticsLogFile&) = delete;
    AnalyticsLogFile& operator=(const AnalyticsLogFile&) = delete;

    const std::string& Path() const { return path_; }

    // False when the line could not be written whole.
    bool Append(std::string_view service, const std::string& eventName,
                const ReportParameters& parameters);

    // The line, newline included, as Append writes it.
    static std::string FormatLine(std::string_view service, const std::string& eventName,
                                  const ReportParameters& parameters,
                                  std::chrono::system_clock::time_point time);
    // The same line appended to out; with out's capacity reused, a line of valid UTF-8 texts
    // is written without touching the heap (a steering gesture reports one during play).
    static void AppendLine(std::string& out, std::string_view service, std::string_view eventName,
                           const ReportParameters& parameters,
                           std::chrono::system_clock::time_point time);
    // UTC, ISO 8601, milliseconds: "2024-03-05T07:08:09.123Z".
    static std::string FormatTime(std::chrono::system_clock::time_point time);

private:
    bool Open();
    void Close();
    void WarnOnce(const std::string& what, int error);

    std::string path_;
    Clock clock_;
    // The line being written, kept for its capacity.
    std::string line_;
    int fd_ = -1;
    bool warned_ = false;
};

}  // namespace game
