#include "app/StartupClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

TEST(StartupClockTest, TheStartTimeIsField22CountedAfterTheCommandName) {
    const std::string tail = " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 987654 20 21 22";
    const std::vector<std::pair<std::string, std::optional<unsigned long long>>> cases = {
        {"123 (lanechase)" + tail, 987654ull},
        // A command name with spaces and parentheses of its own.
        {"123 (a) b (c d))" + tail, 987654ull},
        {"123 (lanechase) S 1 2 3", std::nullopt},
        {"no parenthesis at all", std::nullopt},
        {"123 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 12x 20", std::nullopt},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(StartTicksOfStatLine(line), expected) << line;
    }
}

TEST(StartupClockTest, ThisProcessStartedAMomentAgo) {
    const std::optional<double> first = MillisecondsSinceProcessStart();
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 0.0);
    // A test binary has run for minutes at most, never for a day.
    EXPECT_LT(*first, 24.0 * 3600.0 * 1000.0);
    const std::optional<double> second = MillisecondsSinceProcessStart();
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(*second, *first);
}

}  // namespace
}  // namespace app
