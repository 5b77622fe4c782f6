#include "game/report/AnalyticsLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/utility/CommonUtility.h"

namespace game {

AnalyticsLogFile::AnalyticsLogFile(const std::string& dataFolder, Clock clock)
    : path_(dataFolder + "/" + kFileName),
      clock_(clock ? std::move(clock) : Clock(&CommonUtility::Now)) {}

AnalyticsLogFile::~AnalyticsLogFile() {
    Close();
}

std::string AnalyticsLogFile::FormatTime(std::chrono::system_clock::time_point time) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // Floor division, so times before 1970 still get a millisecond part of 0..999.
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t rest = milliseconds % 1000;
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&whole, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(rest));
    return text;
}

std::string AnalyticsLogFile::FormatLine(std::string_view service, const std::string& eventName,
                                         const ReportParameters& parameters,
                                         std::chrono::system_clock::time_point time) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters.Entries()) {
        params[key] = value;
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["service"] = std::string(service);
    line["event"] = eventName;
    line["params"] = std::move(params);
    line["time"] = FormatTime(time);
    // A text that is not UTF-8 (a variant name from an old save) gets replacement characters
    // instead of losing the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool AnalyticsLogFile::Append(std::string_view service, const std::string& eventName,
                              const ReportParameters& parameters) {
    if (fd_ < 0 && !Open()) {
        return false;
    }
    const std::string line = FormatLine(service, eventName, parameters, clock_());
    ssize_t written = -1;
    do {
        written = ::write(fd_, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(line.size())) {
        return true;
    }
    const int error = written < 0 ? errno : ENOSPC;
    if (written > 0) {
        // A full disk or a file size limit cut the line short: take the fragment back off, so
        // that every line of the file stays whole.
        struct stat info {};
        if (::fstat(fd_, &info) == 0 && info.st_size >= written) {
            if (::ftruncate(fd_, info.st_size - written) != 0) {
                WarnOnce("could not remove a torn line from", errno);
            }
        }
    }
    WarnOnce("could not write to", error);
    // Reopened by the next line, which finds the folder as it is then.
    Close();
    return false;
}

bool AnalyticsLogFile::Open() {
    // Non-blocking only so that a FIFO put in the file's place cannot hang the game; a plain
    // file ignores the flag.
    const int fd = ::open(
        path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        WarnOnce("could not open", errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        WarnOnce("could not open", EINVAL);
        return false;
    }
    fd_ = fd;
    return true;
}

void AnalyticsLogFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void AnalyticsLogFile::WarnOnce(const std::string& what, int error) {
    if (warned_) {
        return;
    }
    warned_ = true;
    engine::Log::Warning("analytics: " + what + " " + path_ + " (" + std::strerror(error) +
                         "); the events are not kept");
}

}  // namespace game
