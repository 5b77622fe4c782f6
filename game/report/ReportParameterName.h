/*
 * Names the keys under which event values are sent, as compile-time pointers to literal text. The
 * identifier is what the code uses and the text is what a service receives, and the two often
 * differ: GameLaunchTimes is sent as "TotalLoginTimes". One event holds its defaults and its own
 * values in a ReportParameters, whose Add throws on a repeated key, so two constants used in the
 * same event must keep different texts.
 */
#pragma once

namespace game {

// The parameter keys of the events. The services' dashboards were set up with these exact
// texts, misspellings included ("Hit_StaticObstalces", "UpgradLevel"), so they must not be
// corrected here.
struct ReportParameterName {
    // The defaults every event carries.
    static constexpr const char* GameLaunchTimes = "TotalLoginTimes";
    static constexpr const char* TotalGameSeconds = "TotalGameLength";
    static constexpr const char* Version = "Version";
    static constexpr const char* GameVariantName = "GameVariantName";
    static constexpr const char* DeviceId = "DeviceID";

    static constexpr const char* ComputeShaderSupport = "ComputeShaderSupport";
    static constexpr const char* LoadTime = "LoadTime";
    static constexpr const char* Level = "Level";
    static constexpr const char* MoveOperationTime = "Operation_Times";
    static constexpr const char* MoveOperationScreenWidth = "Operation_Result";
    static constexpr const char* averageFrameInRace = "Level_fps";
    static constexpr const char* raceSeconds = "Level_GameLength";
    static constexpr const char* accelerateTimes = "Acceleration_Times";
    static constexpr const char* hitStaticObstacleTimes = "Hit_StaticObstalces";
    static constexpr const char* hitNpcTimes = "Hit_NPC";
    static constexpr const char* hitEnemyTimes = "Hit_AI";
    static constexpr const char* boostLevel = "BoostLevel";
    static constexpr const char* damageLevel = "DamageLevel";
    static constexpr const char* bonusLevel = "BonusLevel";
    static constexpr const char* rewardCoin = "Level_Coin";
    static constexpr const char* accumulateCoin = "Sum_Coin";
    static constexpr const char* chaseTime = "ChaseTime";
    // A separate key from hitEnemyTimes, which is "Hit_AI"; exchanging the two still compiles and
    // files the value under the wrong text.
    static constexpr const char* hitEnemyCount = "Hits_times";
    static constexpr const char* hitEnemyGapTime = "Hit_interval";
    static constexpr const char* step = "Step";
    static constexpr const char* rank = "Rank";
    static constexpr const char* upgradeType = "UpgradeType";
    static constexpr const char* upgradeLevel = "UpgradLevel";
    static constexpr const char* lastCoin = "Last_Coin";

    // Leaves the struct as a mere scope for constants: no object of it can be created.
    ReportParameterName() = delete;
};

}  // namespace game
