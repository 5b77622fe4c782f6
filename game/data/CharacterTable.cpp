/*
 * Parses rows of id and entity name, then serves them by id.
 */
#include "game/data/CharacterTable.h"

namespace game {

void CharacterTable::Parse(std::span<const std::uint8_t> bytes) {
    ParseTable(bytes, kTableName, 6, data_, [](TableReader& reader) {
        // Read into locals first: as call arguments, the two reads could run in either order.
        const int id = reader.ReadInt32("Id");
        std::string entityName = reader.ReadString("EntityName");
        return Value(id, std::move(entityName));
    });
}

const CharacterTable::Value& CharacterTable::GetValueOrThrErr(int id) {
    const Value* value = data_.Find(id);
    if (value == nullptr) {
        ThrowMissingTableId(kTableName, id);
    }
    return *value;
}

}  // namespace game
