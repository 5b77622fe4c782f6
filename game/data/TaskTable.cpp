/*
 * Fills the task table from a file image through ParseTable and looks tasks up by id in the stored
 * result.
 */
#include "game/data/TaskTable.h"

namespace game {

void TaskTable::Parse(std::span<const std::uint8_t> bytes) {
    // Two int32 fields and three empty strings.
    ParseTable(bytes, kTableName, 14, data_, [](TableReader& reader) {
        // Read into locals because file order matters and C++ leaves the evaluation order of
        // constructor arguments open.
        const int id = reader.ReadInt32("Id");
        std::string taskType = reader.ReadString("TaskType");
        const int taskValue = reader.ReadInt32("TaskValue");
        std::string taskText = reader.ReadString("TaskText");
        std::string taskValueSuffix = reader.ReadString("TaskValueSuffix");
        return Value(id, std::move(taskType), taskValue, std::move(taskText),
                     std::move(taskValueSuffix));
    });
}

// The reference is valid until the next successful Parse replaces the records.
const TaskTable::Value& TaskTable::GetValueOrThrErr(int id) {
    const Value* value = data_.Find(id);
    if (value == nullptr) {
        ThrowMissingTableId(kTableName, id);
    }
    return *value;
}

}  // namespace game
