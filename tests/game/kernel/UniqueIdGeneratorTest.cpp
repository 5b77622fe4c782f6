#include "game/kernel/UniqueIdGenerator.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// CTest runs every test in its own process, so this is the first draw of the process.
TEST(UniqueIdGeneratorTest, StartsAtZeroAndCountsWithoutGaps) {
    EXPECT_EQ(UniqueIdGenerator::GetUniqueId(), 0);
    EXPECT_EQ(UniqueIdGenerator::GetUniqueId(), 1);
    EXPECT_EQ(UniqueIdGenerator::GetUniqueId(), 2);
}

}  // namespace
}  // namespace game
