#pragma once

#include <array>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"

namespace game {

class AdvertisementSetting;
class CarControlSetting;
class GameSetting;
class QualitySetting;
class ReportSetting;
class RoadSetting;

// The six global settings records, loaded once at start-up and kept for the whole run. Each
// property is null until LoadSettingsAsync has stored it (and stays null when its file holds
// another record type: the first code that reads it fails). The setters are for the loader
// and for tests that provide records of their own; the game only reads.
class SettingUtility {
public:
    // Relative to the game folder, in load order.
    static constexpr std::array<std::string_view, 6> kSettingPaths = {
        "Setting/GameSetting.asset",   "Setting/QualitySetting.asset",
        "Setting/RoadSetting.asset",   "Setting/CarSettings/CarControlSetting.asset",
        "Setting/ReportSetting.asset", "Setting/AdvertisementSetting.asset",
    };

    static const game::GameSetting* GameSetting() { return gameSetting; }
    static void SetGameSetting(const game::GameSetting* value) { gameSetting = value; }
    static const game::QualitySetting* QualitySetting() { return qualitySetting; }
    static void SetQualitySetting(const game::QualitySetting* value) { qualitySetting = value; }
    static const game::RoadSetting* RoadSetting() { return roadSetting; }
    static void SetRoadSetting(const game::RoadSetting* value) { roadSetting = value; }
    static const game::CarControlSetting* CarControlSetting() { return carControlSetting; }
    static void SetCarControlSetting(const game::CarControlSetting* value) {
        carControlSetting = value;
    }
    static const game::ReportSetting* ReportSetting() { return reportSetting; }
    static void SetReportSetting(const game::ReportSetting* value) { reportSetting = value; }
    static const game::AdvertisementSetting* AdvertisementSetting() { return advertisementSetting; }
    static void SetAdvertisementSetting(const game::AdvertisementSetting* value) {
        advertisementSetting = value;
    }

    // Starts the six loads at once (kSettingPaths, resolved through the content variant),
    // waits for all of them and stores them in that order. A file holding another record
    // type is stored as null. A failed load fails the task with GameLogicException
    // "无法载入" + the path, and nothing is stored. Once GameSetting is stored, the save
    // data's level loop (GameDataSystem, when it exists) follows its MAXLevelCount.
    static engine::Task<void> LoadSettingsAsync();

    // Releases the loaded records and clears the six properties (tests, and shutting down).
    static void UnloadSettings();

private:
    SettingUtility() = delete;

    static inline const game::GameSetting* gameSetting = nullptr;
    static inline const game::QualitySetting* qualitySetting = nullptr;
    static inline const game::RoadSetting* roadSetting = nullptr;
    static inline const game::CarControlSetting* carControlSetting = nullptr;
    static inline const game::ReportSetting* reportSetting = nullptr;
    static inline const game::AdvertisementSetting* advertisementSetting = nullptr;
    // The assets behind the stored records, released by UnloadSettings.
    static inline std::array<engine::Asset*, 6> loadedAssets{};
    // The asset database's generation the kept assets belong to.
    static inline unsigned loadedGeneration = 0;
};

}  // namespace game
