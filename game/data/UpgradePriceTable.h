#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/TableReader.h"

namespace game {

// Coin price of the next upgrade, keyed by a property's current upgrade level. Levels past the
// last row cost the last row's price (GetValueOrClampToMaxIdValue).
class UpgradePriceTable {
public:
    static constexpr std::string_view kTableName = "UpgradePrice";

    class Value {
    public:
        Value(int id, int price) : id_(id), price_(price) {}

        int Id() const { return id_; }
        int Price() const { return price_; }

    private:
        int id_;
        int price_;
    };

    // Reads a whole table file and replaces the contents; throws (and keeps the old contents)
    // on a short file, a negative count or an id used twice.
    static void Parse(std::span<const std::uint8_t> bytes);
    // Throws "UpgradePrice表没有id {id},请检查" when no record has the id.
    static const Value& GetValueOrThrErr(int id);
    // The largest id, or 0 when the table is empty or has no positive id.
    static int GetMaxId();
    // The record of min(id, GetMaxId()); throws with that clamped id when it is missing.
    static const Value& GetValueOrClampToMaxIdValue(int id);

private:
    UpgradePriceTable() = delete;

    static inline TableData<Value> data_;

public:
    // Every record in file order, and each record by id. Read-only: only Parse changes them.
    static inline constinit const std::vector<Value>& values = data_.values;
    static inline constinit const std::unordered_map<int, const Value*>& valueDic = data_.valueDic;
};

}  // namespace game
