/*
 * Gives the car and level camera classes the names by which content asks for them. Classes that
 * sit on game objects go to the component registry, while plain settings data goes to the record
 * registry. The content rules that read these settings and templates expect both to be filled
 * beforehand.
 */
#include "game/boot/CarContentTypes.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/camera/LevelCameraEntity.h"
#include "game/car/CarColliderLink.h"
#include "game/car/PlayerCarEntity.h"
#include "game/car/PlayerCarSetting.h"
#include "game/car/enemy/EnemyCarEntity.h"
#include "game/car/enemy/EnemyCarSetting.h"
#include "game/car/racing/RacingNpcCarEntity.h"
#include "game/car/racing/RacingNpcCarSetting.h"
#include "game/car/traffic/NpcCarEntity.h"
#include "game/car/traffic/NpcCarSetting.h"
#include "game/data/CameraSetting.h"

// The field readers of the registered components need the complete engine types their
// references point at, which the entity headers only declare.
namespace game {

void RegisterCarContentTypes() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    // The string is what content refers to and the template argument is the class behind it, so a
    // class can be renamed without touching content as long as its string stays.
    components.Register<CarColliderLink>("CarColliderLink");
    components.Register<PlayerCarEntity>("PlayerCarEntity");
    components.Register<EnemyCarEntity>("EnemyCarEntity");
    components.Register<NpcCarEntity>("NpcCarEntity");
    components.Register<RacingNpcCarEntity>("RacingNpcCarEntity");
    components.Register<LevelCameraEntity>("LevelCameraEntity");

    engine::RecordRegistry& records = engine::RecordRegistry::Instance();
    records.Register<PlayerCarSetting>("PlayerCarSetting");
    records.Register<EnemyCarSetting>("EnemyCarSetting");
    records.Register<NpcCarSetting>("NpcCarSetting");
    records.Register<RacingNpcCarSetting>("RacingNpcCarSetting");
    records.Register<CameraSetting>("CameraSetting");
}

}  // namespace game
