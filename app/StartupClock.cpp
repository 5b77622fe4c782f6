/*
 * Works out the age of the process by subtracting its start time, as the kernel reports it, from
 * the current time since boot. MillisecondsSinceProcessStart reads the line and the clock, and
 * leaves picking the field to StartTicksOfStatLine, which works on text alone. A failure at any
 * step gives an empty result instead of a wrong figure.
 */
#include "app/StartupClock.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace app {

std::optional<unsigned long long> StartTicksOfStatLine(std::string_view line) {
    // The command name is in parentheses and may contain anything, so fields are counted from
    // its last closing parenthesis: the state is field 3 there, the start time field 22.
    const std::size_t close = line.rfind(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t position = close + 1;
    constexpr int kStartTimeField = 22;
    // For "7 (a) b) S 1 ..." the last parenthesis is the one after b, so S is field 3 and the
    // twentieth value from there is field 22.
    for (int field = 3; field <= kStartTimeField; ++field) {
        while (position < line.size() && line[position] == ' ') {
            ++position;
        }
        const std::size_t end = line.find(' ', position);
        const std::string_view value = line.substr(
            position, end == std::string_view::npos ? line.size() - position : end - position);
        // An empty value means the line ended before the start time was reached.
        if (value.empty()) {
            return std::nullopt;
        }
        if (field == kStartTimeField) {
            const std::string text(value);
            char* parsedEnd = nullptr;
            const unsigned long long ticks = std::strtoull(text.c_str(), &parsedEnd, 10);
            // The whole field must be a number: both "x" and "12x" are refused.
            if (parsedEnd == text.c_str() || *parsedEnd != '\0') {
                return std::nullopt;
            }
            return ticks;
        }
        position = end == std::string_view::npos ? line.size() : end;
    }
    return std::nullopt;
}

std::optional<double> MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    const std::optional<unsigned long long> ticks = StartTicksOfStatLine(line);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    // The boot-time clock also runs during suspend, as the kernel's start time does, so the two
    // can be subtracted.
    timespec now{};
    if (!ticks || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const double nowMs =
        static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    // At 100 ticks a second, 12345 ticks are 123450 ms; if the clock then reads 123.7 s, the
    // result is 250 ms.
    const double startMs =
        static_cast<double>(*ticks) * 1000.0 / static_cast<double>(ticksPerSecond);
    return nowMs - startMs;
}

}  // namespace app
