#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/TableReader.h"

namespace game {

// Per-level tuning, keyed by the save data's ever-growing currentLevel: the enemy cars' health,
// the upgrade levels the level is balanced for, the coin reward and the rated tasks. Levels past
// the last row play with the last row (GetValueOrClampToMaxIdValue).
class LevelTable {
public:
    static constexpr std::string_view kTableName = "Level";

    class Value {
    public:
        Value(int id, int startRoadId, std::vector<int> roadIdsArray, int finishRoadId, int aiCount,
              int enemyCarHealth, int boostRequireLevel, int damageRequireLevel, int evaluationCoin,
              std::vector<int> rateIdsArray);

        int Id() const { return id_; }
        // The road segment templates of the level; carried for content tools, the level
        // itself is built from its content settings.
        int StartRoadId() const { return startRoadId_; }
        const std::vector<int>& RoadIdsArray() const { return roadIdsArray_; }
        int FinishRoadId() const { return finishRoadId_; }
        int AiCount() const { return aiCount_; }
        // Starting (and largest) health of every enemy car of a chase level.
        int EnemyCarHealth() const { return enemyCarHealth_; }
        // The Boost and Damage upgrade levels the level is tuned for.
        int BoostRequireLevel() const { return boostRequireLevel_; }
        int DamageRequireLevel() const { return damageRequireLevel_; }
        // Base coin reward for finishing the level.
        int EvaluationCoin() const { return evaluationCoin_; }
        // TaskTable ids rated on the evaluation screen, one star each, in display order.
        const std::vector<int>& RateIdsArray() const { return rateIdsArray_; }

    private:
        int id_;
        int startRoadId_;
        std::vector<int> roadIdsArray_;
        int finishRoadId_;
        int aiCount_;
        int enemyCarHealth_;
        int boostRequireLevel_;
        int damageRequireLevel_;
        int evaluationCoin_;
        std::vector<int> rateIdsArray_;
    };

    // Reads a whole table file and replaces the contents; throws (and keeps the old contents)
    // on a short file, a negative count or length, or an id used twice.
    static void Parse(std::span<const std::uint8_t> bytes);
    // Throws "Level表没有id {id},请检查" when no record has the id.
    static const Value& GetValueOrThrErr(int id);
    // The largest id, or 0 when the table is empty or has no positive id.
    static int GetMaxId();
    // The record of min(id, GetMaxId()); throws with that clamped id when it is missing.
    static const Value& GetValueOrClampToMaxIdValue(int id);

private:
    LevelTable() = delete;

    static inline TableData<Value> data_;

public:
    // Every record in file order, and each record by id. Read-only: only Parse changes them.
    static inline constinit const std::vector<Value>& values = data_.values;
    static inline constinit const std::unordered_map<int, const Value*>& valueDic = data_.valueDic;
};

}  // namespace game
