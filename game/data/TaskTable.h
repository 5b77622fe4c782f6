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

// The tasks rated on the evaluation screen, keyed by the ids in a level's RateIdsArray.
class TaskTable {
public:
    static constexpr std::string_view kTableName = "Task";

    class Value {
    public:
        Value(int id, std::string taskType, int taskValue, std::string taskText,
              std::string taskValueSuffix)
            : id_(id),
              taskType_(std::move(taskType)),
              taskValue_(taskValue),
              taskText_(std::move(taskText)),
              taskValueSuffix_(std::move(taskValueSuffix)) {}

        int Id() const { return id_; }
        // A PlayerTaskRateType member name as text ("None", "PassTime").
        const std::string& TaskType() const { return taskType_; }
        // The threshold; for PassTime, seconds the pass time must stay below.
        int TaskValue() const { return taskValue_; }
        // The label shown for the task.
        const std::string& TaskText() const { return taskText_; }
        // Appended to the value when shown, a unit such as "s".
        const std::string& TaskValueSuffix() const { return taskValueSuffix_; }

    private:
        int id_;
        std::string taskType_;
        int taskValue_;
        std::string taskText_;
        std::string taskValueSuffix_;
    };

    // Reads a whole table file and replaces the contents; throws (and keeps the old contents)
    // on a short file, a negative count or length, or an id used twice.
    static void Parse(std::span<const std::uint8_t> bytes);
    // Throws "Task表没有id {id},请检查" when no record has the id.
    static const Value& GetValueOrThrErr(int id);

private:
    TaskTable() = delete;

    static inline TableData<Value> data_;

public:
    // Every record in file order, and each record by id. Read-only: only Parse changes them.
    static inline constinit const std::vector<Value>& values = data_.values;
    static inline constinit const std::unordered_map<int, const Value*>& valueDic = data_.valueDic;
};

}  // namespace game
