/*
 * Ties the names that level and road content uses to C++ classes, with the level setting in the
 * record registry and the cars, roads and obstacles in the component registry.
 */
#include "game/boot/LevelContentTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "game/car/AiCarElement.h"
#include "game/data/LevelContentSetting.h"
#include "game/road/AccelerationAreaElement.h"
#include "game/road/DynamicObstacle.h"
#include "game/road/DynamicObstaclesElement.h"
#include "game/road/RoadContentContainerEntity.h"
#include "game/road/RoadContentElement.h"
#include "game/road/RoadEntity.h"

namespace game {

void RegisterLevelContentTypes() {
    // The string is what content stores, not the class name itself. A renamed class has to keep
    // its old string, or existing content no longer finds its type.
    engine::RecordRegistry::Instance().Register<LevelContentSetting>("LevelContentSetting");
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    // A new road or car element needs a row of its own here before content can name it.
    components.Register<RoadEntity>("RoadEntity");
    components.Register<RoadContentContainerEntity>("RoadContentContainerEntity");
    components.Register<EnemyCarElement>("EnemyCarElement");
    components.Register<NpcCarElement>("NpcCarElement");
    components.Register<RacingNpcCarElement>("RacingNpcCarElement");
    components.Register<StaticObstaclesElement>("StaticObstaclesElement");
    components.Register<DynamicObstaclesElement>("DynamicObstaclesElement");
    components.Register<DynamicObstacle>("DynamicObstacle");
    components.Register<AccelerationAreaElement>("AccelerationAreaElement");
    components.Register<AccelerationAreaElementColliderLink>("AccelerationAreaElementColliderLink");
}

}  // namespace game
