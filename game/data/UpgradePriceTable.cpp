/*
 * Loads upgrade prices by id and answers lookups, either strictly or with ids above the largest
 * one lowered to it.
 */
#include "game/data/UpgradePriceTable.h"

#include <algorithm>

namespace game {

void UpgradePriceTable::Parse(std::span<const std::uint8_t> bytes) {
    ParseTable(bytes, kTableName, 8, data_, [](TableReader& reader) {
        const int id = reader.ReadInt32("Id");
        const int price = reader.ReadInt32("Price");
        return Value(id, price);
    });
}

const UpgradePriceTable::Value& UpgradePriceTable::GetValueOrThrErr(int id) {
    const Value* value = data_.Find(id);
    if (value == nullptr) {
        ThrowMissingTableId(kTableName, id);
    }
    return *value;
}

int UpgradePriceTable::GetMaxId() {
    return data_.maxId;
}

const UpgradePriceTable::Value& UpgradePriceTable::GetValueOrClampToMaxIdValue(int id) {
    // Only the upper end is clamped: with a largest id of 10, 12 reads row 10, while -1 throws
    // unless that row exists.
    return GetValueOrThrErr(std::min(id, GetMaxId()));
}

}  // namespace game
