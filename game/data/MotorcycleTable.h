#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/data/TableReader.h"

namespace game {

// Entity templates by id, in the table format of the other tables. Not loaded at start-up.
class MotorcycleTable {
public:
    static constexpr std::string_view kTableName = "Motorcycle";

    class Value {
    public:
        Value(int id, std::string entityName) : id_(id), entityName_(std::move(entityName)) {}

        int Id() const { return id_; }
        const std::string& EntityName() const { return entityName_; }

    private:
        int id_;
        std::string entityName_;
    };

    // Reads a whole table file and replaces the contents; throws (and keeps the old contents)
    // on a short file, a negative count or length, or an id used twice.
    static void Parse(std::span<const std::uint8_t> bytes);
    // Throws "Motorcycle表没有id {id},请检查" when no record has the id.
    static const Value& GetValueOrThrErr(int id);

private:
    MotorcycleTable() = delete;

    static inline TableData<Value> data_;

public:
    // Every record in file order, and each record by id. Read-only: only Parse changes them.
    static inline constinit const std::vector<Value>& values = data_.values;
    static inline constinit const std::unordered_map<int, const Value*>& valueDic = data_.valueDic;
};

}  // namespace game
