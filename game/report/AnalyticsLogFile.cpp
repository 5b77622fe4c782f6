/*
 * Turns analytics events into JSON lines and appends them to one file in the data folder. Append
 * is the way in: it opens the file on first use, has AppendLine format the event into a reused
 * buffer, and hands the whole line to write. AppendLine checks the texts first, then either writes
 * the JSON by hand or, for broken UTF-8, lets the JSON library build it. The descriptor fd_ is the
 * shared state: negative means closed, and a failed write closes it so that the next Append opens
 * the file afresh.
 */
#include "game/report/AnalyticsLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/utility/CommonUtility.h"

namespace game {

// Only the path is put together here; no file is created until the first Append.
AnalyticsLogFile::AnalyticsLogFile(const std::string& dataFolder, Clock clock)
    : path_(dataFolder + "/" + kFileName),
      clock_(clock ? std::move(clock) : Clock(&CommonUtility::Now)) {}

AnalyticsLogFile::~AnalyticsLogFile() {
    Close();
}

namespace {

constexpr std::size_t kTimeTextSize = 32;

// Writes the time text into text (at least kTimeTextSize characters); returns its length.
std::size_t WriteTime(std::chrono::system_clock::time_point time, char* text) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // Floor division, so times before 1970 still get a millisecond part of 0..999.
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t rest = milliseconds % 1000;
    // Integer division rounds toward zero, so -1 ms gives seconds 0 and rest -1; the correction
    // makes that -1 and 999, which prints as 1969-12-31T23:59:59.999Z.
    if (rest < 0) {
        rest += 1000;
        seconds -= 1;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&whole, &utc);
    // A four-digit year gives 24 characters, which leaves room for the terminator in
    // kTimeTextSize.
    const int length = std::snprintf(text, kTimeTextSize, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                                     utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                                     utc.tm_min, utc.tm_sec, static_cast<int>(rest));
    // snprintf returns the length the full text would have had, so it is capped at the 31
    // characters that fit; a negative result, an error, becomes an empty text.
    return length > 0 ? std::min(static_cast<std::size_t>(length), kTimeTextSize - 1) : 0;
}

// Well-formed UTF-8 as Unicode defines it (no overlong forms, surrogates or code points past
// U+10FFFF): exactly the texts the JSON library writes through unchanged.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could compare as negative
        // and pass for ASCII.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Bounds for the second byte only. Some lead bytes narrow them below; any later byte may
        // be anything from 0x80 to 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // After E0 the second byte starts at A0, since anything lower would encode a value
            // under U+0800 that fits in two bytes. After ED it ends at 9F, since ED A0 would begin
            // the surrogates at U+D800.
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // F0 90 starts at U+10000, the first value that needs four bytes, and F4 8F ends at
            // U+10FFFF.
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Must come before the continuation bytes are read: a text ending in a lone E2 has length
        // 3 but only one byte left.
        if (i + length > n) {
            return false;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// A JSON string as the JSON library's compact dump writes it for valid UTF-8.
void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (const char ch : text) {
        switch (ch) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(ch)));
                    out.append(escaped);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

}  // namespace

std::string AnalyticsLogFile::FormatTime(std::chrono::system_clock::time_point time) {
    char text[kTimeTextSize];
    return std::string(text, WriteTime(time, text));
}

std::string AnalyticsLogFile::FormatLine(std::string_view service, const std::string& eventName,
                                         const ReportParameters& parameters,
                                         std::chrono::system_clock::time_point time) {
    std::string line;
    AppendLine(line, service, eventName, parameters, time);
    return line;
}

void AnalyticsLogFile::AppendLine(std::string& out, std::string_view service,
                                  std::string_view eventName, const ReportParameters& parameters,
                                  std::chrono::system_clock::time_point time) {
    // All texts are checked before anything is added to out, so a bad value in the last parameter
    // cannot leave a half-written line behind.
    bool valid = IsValidUtf8(service) && IsValidUtf8(eventName);
    for (const auto& [key, value] : parameters.Entries()) {
        valid = valid && IsValidUtf8(key) && IsValidUtf8(value);
    }
    char timeText[kTimeTextSize];
    const std::string_view timeView(timeText, WriteTime(time, timeText));
    if (valid) {
        // The keys and their order must match the library branch below, or lines would differ in
        // shape depending on whether their texts were valid.
        out.append("{\"service\":");
        AppendJsonString(out, service);
        out.append(",\"event\":");
        AppendJsonString(out, eventName);
        out.append(",\"params\":{");
        bool first = true;
        for (const auto& [key, value] : parameters.Entries()) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            AppendJsonString(out, key);
            out.push_back(':');
            AppendJsonString(out, value);
        }
        out.append("},\"time\":");
        AppendJsonString(out, timeView);
        out.append("}\n");
        return;
    }
    // The ordered type keeps keys as inserted; the plain json type would sort them and put "event"
    // ahead of "service".
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters.Entries()) {
        params[key] = value;
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["service"] = std::string(service);
    line["event"] = std::string(eventName);
    line["params"] = std::move(params);
    line["time"] = std::string(timeView);
    // A text that is not UTF-8 (a variant name from an old save) gets replacement characters
    // instead of losing the event.
    out.append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    out.push_back('\n');
}

bool AnalyticsLogFile::Append(std::string_view service, const std::string& eventName,
                              const ReportParameters& parameters) {
    if (fd_ < 0 && !Open()) {
        return false;
    }
    line_.clear();
    AppendLine(line_, service, eventName, parameters, clock_());
    const std::string& line = line_;
    ssize_t written = -1;
    // A signal that arrives before anything is written makes write fail with EINTR; the line is
    // then simply tried again.
    do {
        written = ::write(fd_, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(line.size())) {
        return true;
    }
    // A short write reports success and leaves errno without meaning, so ENOSPC stands for it in
    // the warning. The value is saved now because the calls below may change errno.
    const int error = written < 0 ? errno : ENOSPC;
    if (written > 0) {
        // A full disk or a file size limit cut the line short: take the fragment back off, so
        // that every line of the file stays whole.
        struct stat info {};
        // The fragment is the last written bytes of the file. If 120 bytes of a 200-byte line
        // reached a 1000-byte file, the size is now 1120 and the file is cut back to 1000.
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
    // The check is made on the open descriptor, not the path, so it describes the very file the
    // lines will go to. It also turns away a FIFO that has a reader, which the open above accepts.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // A file of the wrong kind sets no errno, so EINVAL is given for both failures.
        WarnOnce("could not open", EINVAL);
        return false;
    }
    // Set only once the checks have passed, so fd_ >= 0 means an open plain file.
    fd_ = fd;
    return true;
}

void AnalyticsLogFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Makes a second Close harmless and tells Append to open the file again.
        fd_ = -1;
    }
}

// warned_ is never reset, so the first problem of any kind silences the later ones for this
// object's lifetime, even if writing worked in between.
void AnalyticsLogFile::WarnOnce(const std::string& what, int error) {
    if (warned_) {
        return;
    }
    warned_ = true;
    engine::Log::Warning("analytics: " + what + " " + path_ + " (" + std::strerror(error) +
                         "); the events are not kept");
}

}  // namespace game
