/*
 * Fills the engine's shared RecordRegistry with the record types the game's content may declare.
 * Settings records are registered here directly, while UI, world, car and level types come from
 * their own functions; the content checker's entry point runs the same registration.
 */
#include "game/data/ContentTypes.h"

#include "engine/assets/ContentChecker.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/content/WorldContentTypes.h"
#include "game/advertisement/AdvertisementSetting.h"
#include "game/car/CarContentTypes.h"
#include "game/car/CarControlSetting.h"
#include "game/data/GameSetting.h"
#include "game/level/LevelContentTypes.h"
#include "game/quality/QualitySetting.h"
#include "game/report/ReportSetting.h"
#include "game/road/RoadSetting.h"
#include "game/ui/UiContentTypes.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/VariantAssetData.h"

namespace game {

void RegisterGameRecordTypes() {
    engine::RecordRegistry& registry = engine::RecordRegistry::Instance();
    // The string is the name content uses for the record, so it must stay the same even if the C++
    // class is renamed.
    registry.Register<GameSetting>("GameSetting");
    registry.Register<QualitySetting>("QualitySetting");
    registry.Register<RoadSetting>("RoadSetting");
    registry.Register<CarControlSetting>("CarControlSetting");
    registry.Register<ReportSetting>("ReportSetting");
    registry.Register<AdvertisementSetting>("AdvertisementSetting");
    registry.Register<GameVariantSetting>("GameVariantSetting");
    registry.Register<VariantAssetData>("VariantAssetData");
    RegisterUiContentTypes();
    engine::RegisterWorldContentTypes();
    RegisterCarContentTypes();
    RegisterLevelContentTypes();
}

void RegisterGameContentTypes(engine::ContentChecker& checker) {
    // Records only so far; the file kinds the engine knows cover the game's files.
    static_cast<void>(checker);
    // Registering again is allowed, so it does not matter whether a loader ran first.
    RegisterGameRecordTypes();
}

}  // namespace game
