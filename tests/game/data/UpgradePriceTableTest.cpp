/*
 * Fills the upgrade price table with ten generated rows and reads them back through its two kinds
 * of lookup. GetValueOrThrErr insists on an existing id, while GetValueOrClampToMaxIdValue answers
 * an id past the end with the row of the highest id.
 */
#include "game/data/UpgradePriceTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/kernel/GameLogicException.h"
#include "tests/game/data/TableTestSupport.h"

namespace game {
namespace {

using test::TableBytes;

TEST(UpgradePriceTableTest, RecordsAreEightBytesEachAfterTheCount) {
    TableBytes bytes;
    bytes.Int32(10);
    for (int id = 1; id <= 10; ++id) {
        // Prices run from 105 to 1005, all different and unlike the ids, so swapped fields or
        // shifted rows show up.
        bytes.Int32(id).Int32(100 * id + 5);
    }
    ASSERT_EQ(bytes.Size(), 4u + 8u * 10u);
    UpgradePriceTable::Parse(bytes.Bytes());

    ASSERT_EQ(UpgradePriceTable::values.size(), 10u);
    for (int id = 1; id <= 10; ++id) {
        EXPECT_EQ(UpgradePriceTable::GetValueOrThrErr(id).Price(), 100 * id + 5);
    }
    EXPECT_EQ(UpgradePriceTable::GetMaxId(), 10);
}

TEST(UpgradePriceTableTest, LevelsPastTheLastRowCostTheLastPrice) {
    TableBytes bytes;
    bytes.Int32(10);
    for (int id = 1; id <= 10; ++id) {
        bytes.Int32(id).Int32(50 * id);
    }
    UpgradePriceTable::Parse(bytes.Bytes());

    // Id 12 is above the highest id, 10, so row 10 answers with 50 * 10 = 500. Id 3 exists and
    // keeps its own price, 150.
    EXPECT_EQ(UpgradePriceTable::GetValueOrClampToMaxIdValue(12).Price(), 500);
    EXPECT_EQ(UpgradePriceTable::GetValueOrClampToMaxIdValue(3).Price(), 150);
    try {
        UpgradePriceTable::GetValueOrThrErr(12);
        FAIL() << "id 12 is not in the table";
    } catch (const GameLogicException& error) {
        EXPECT_STREQ(error.what(), "UpgradePrice表没有id 12,请检查");
    }
}

}  // namespace
}  // namespace game
