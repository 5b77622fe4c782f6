#pragma once

#include <cstdint>

#include "engine/async/Task.h"
#include "game/procedure/ProcedureNodeBase.h"
#include "game/ui/forms/EvaluationForm.h"

namespace game {

// Base of the two evaluation nodes, which follow a finished level: they record its statistics
// and best time, open the evaluation screen with the level's coin reward and wait until the
// player has collected it there, then leave through port 0 for the unload. The coins are
// credited by the coin counter's burst that the screen starts, not here.
//
// An error in the sequence (a missing table row, a player car without its statistics, a
// camera without its crash behaviour) ends it in the task library's unobserved-error handler,
// and the node never leaves: the game stays on the evaluation.
class LevelEvaluationBaseNode : public ProcedureNodeBase {
public:
    // Bonus upgrade levels add this share of the level's base reward each.
    static constexpr float kBonusShareEachLevel = 0.02f;

    void OnEnter() override;

    // The level's coin reward: (bonusLevel x 0.02 + 1) x the EvaluationCoin of the level row
    // for the player's currentLevel (clamped to the table's last row), in 32-bit floats and
    // rounded to the nearest integer, halves to even. Throws without the save-data system.
    static int GetCurrentLevelBonusCount();
    // The same from the two inputs.
    static int BonusCount(int bonusLevel, int evaluationCoin);
    // Keeps the pass time as the best one if it is above 0 and below the stored best.
    static void SetGameBestPassTime(float passTime);
    // Halves to even, as every rounding of the evaluation.
    static int RoundHalfToEven(float value);

    // The player's currentLevel when the evaluation took it; 0 before.
    std::int32_t EvaluatedLevel() const { return currentLevel; }
    // Set by the evaluation screen's completion; reset before the screen opens.
    bool EvaluationFormComplete() const { return evaluationFormComplete; }
    // What the screen was opened with (its callback included).
    const EvaluationForm::OpenParameter& OpenParameterForTests() const { return openParameter; }

protected:
    // The whole sequence of the node; its errors go to the unobserved-error handler.
    virtual engine::Task<void> EvaluateAsync() = 0;
    virtual bool IsChaseLevel() const = 0;
    // The shared part, from taking the level to leaving: statistics and reports, best time,
    // the evaluation screen and the wait for its completion, the report after it.
    engine::Task<void> EvaluateAndPayAsync();

private:
    std::int32_t currentLevel = 0;
    bool evaluationFormComplete = false;
    EvaluationForm::OpenParameter openParameter;
};

}  // namespace game
