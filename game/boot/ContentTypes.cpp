/*
 * Ties the type names that content files declare to the C++ types that hold them, and gives a
 * content checker the game's own rules. The types go into the single RecordRegistry instance,
 * while the rules go to the checker passed in. Checking therefore builds on the same registration
 * that loading uses.
 */
#include "game/boot/ContentTypes.h"

#include "engine/assets/ContentChecker.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/content/WorldContentTypes.h"
#include "game/boot/CameraContentTypes.h"
#include "game/boot/CarContentTypes.h"
#include "game/boot/ContentReferenceRules.h"
#include "game/boot/ContentRules.h"
#include "game/boot/LevelContentTypes.h"
#include "game/boot/UiContentTypes.h"
#include "game/data/AdvertisementSetting.h"
#include "game/data/CarControlSetting.h"
#include "game/data/GameSetting.h"
#include "game/data/QualitySetting.h"
#include "game/data/ReportSetting.h"
#include "game/data/RoadSetting.h"
#include "game/sound/SoundResourceSet.h"
#include "game/sound/SoundSetting.h"
#include "game/variant/GameVariantSetting.h"
#include "game/variant/VariantAssetData.h"

namespace game {

void RegisterGameRecordTypes() {
    engine::RecordRegistry& registry = engine::RecordRegistry::Instance();
    // The string is passed separately from the template argument, so after a class rename it must
    // stay as content spells it.
    registry.Register<GameSetting>("GameSetting");
    registry.Register<QualitySetting>("QualitySetting");
    registry.Register<RoadSetting>("RoadSetting");
    registry.Register<CarControlSetting>("CarControlSetting");
    registry.Register<ReportSetting>("ReportSetting");
    registry.Register<AdvertisementSetting>("AdvertisementSetting");
    // A sound set's entries are SoundProperty records inline, each naming its WAV clip.
    static_assert(engine::DescribedRecord<SoundProperty>);
    registry.Register<SoundResourceSet>("SoundResourceSet");
    registry.Register<SoundSetting>("SoundSetting");
    registry.Register<GameVariantSetting>("GameVariantSetting");
    registry.Register<VariantAssetData>("VariantAssetData");
    RegisterUiContentTypes();
    engine::RegisterWorldContentTypes();
    RegisterCarContentTypes();
    RegisterLevelContentTypes();
    RegisterCameraContentTypes();
}

// Each checker needs its own call to receive the rules; the registration this repeats is harmless.
void RegisterGameContentTypes(engine::ContentChecker& checker) {
    // The file kinds the engine knows cover the game's files.
    RegisterGameRecordTypes();
    // Rules come after registration because they expect the record and component types to be
    // known.
    AddGameContentRules(checker);
    AddContentReferenceRules(checker);
}

}  // namespace game
