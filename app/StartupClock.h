#pragma once

#include <optional>
#include <string_view>

namespace app {

// Milliseconds since the kernel started this process (so the dynamic loader and static
// initialisation count too), from /proc/self/stat and the boot-time clock; the kernel keeps the
// start in clock ticks, so the figure is good to a tick (10 ms at the usual 100 Hz). Nothing
// when /proc cannot be read.
std::optional<double> MillisecondsSinceProcessStart();

// The start time field of a /proc/<pid>/stat line, in clock ticks since boot; nothing when the
// line does not have one. The command name may hold spaces and parentheses.
std::optional<unsigned long long> StartTicksOfStatLine(std::string_view line);

}  // namespace app
