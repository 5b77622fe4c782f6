/*
 * Fills one static table from the bytes of a table file and looks its records up by id. Parse
 * hands ParseTable a function that builds one record, and the lookups read the same static data,
 * so Parse has to run before them. The clamping lookup limits the id and leaves the rest to the
 * throwing one.
 */
#include "game/data/LevelTable.h"

#include <algorithm>
#include <utility>

namespace game {

LevelTable::Value::Value(int id, int startRoadId, std::vector<int> roadIdsArray, int finishRoadId,
                         int aiCount, int enemyCarHealth, int boostRequireLevel,
                         int damageRequireLevel, int evaluationCoin, std::vector<int> rateIdsArray)
    : id_(id),
      startRoadId_(startRoadId),
      roadIdsArray_(std::move(roadIdsArray)),
      finishRoadId_(finishRoadId),
      aiCount_(aiCount),
      enemyCarHealth_(enemyCarHealth),
      boostRequireLevel_(boostRequireLevel),
      damageRequireLevel_(damageRequireLevel),
      evaluationCoin_(evaluationCoin),
      rateIdsArray_(std::move(rateIdsArray)) {}

void LevelTable::Parse(std::span<const std::uint8_t> bytes) {
    // Eight int32 fields and two array counts: 40 bytes when both arrays are empty.
    ParseTable(bytes, kTableName, 40, data_, [](TableReader& reader) {
        // The reads must stay in the file's field order. They go into locals because C++ does not
        // fix the order in which constructor arguments are evaluated.
        const int id = reader.ReadInt32("Id");
        const int startRoadId = reader.ReadInt32("StartRoadId");
        std::vector<int> roadIdsArray = reader.ReadInt32Array("RoadIdsArray");
        const int finishRoadId = reader.ReadInt32("FinishRoadId");
        const int aiCount = reader.ReadInt32("AiCount");
        const int enemyCarHealth = reader.ReadInt32("EnemyCarHealth");
        const int boostRequireLevel = reader.ReadInt32("BoostRequireLevel");
        const int damageRequireLevel = reader.ReadInt32("DamageRequireLevel");
        const int evaluationCoin = reader.ReadInt32("EvaluationCoin");
        std::vector<int> rateIdsArray = reader.ReadInt32Array("RateIdsArray");
        return Value(id, startRoadId, std::move(roadIdsArray), finishRoadId, aiCount,
                     enemyCarHealth, boostRequireLevel, damageRequireLevel, evaluationCoin,
                     std::move(rateIdsArray));
    });
}

const LevelTable::Value& LevelTable::GetValueOrThrErr(int id) {
    const Value* value = data_.Find(id);
    if (value == nullptr) {
        ThrowMissingTableId(kTableName, id);
    }
    return *value;
}

int LevelTable::GetMaxId() {
    return data_.maxId;
}

const LevelTable::Value& LevelTable::GetValueOrClampToMaxIdValue(int id) {
    // With a largest id of 30, level 45 gets record 30 and level 12 gets its own. Only the upper
    // end is limited, so -1 stays -1; on an empty table id 5 becomes 0 and throws.
    return GetValueOrThrErr(std::min(id, GetMaxId()));
}

}  // namespace game
