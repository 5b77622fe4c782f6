/*
 * Ties the two camera component classes to the names content uses for them, in the engine's shared
 * component registry.
 */
#include "game/boot/CameraContentTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"

namespace game {

void RegisterCameraContentTypes() {
    engine::ComponentRegistry& components = engine::ComponentRegistry::Instance();
    components.Register<GameMainCamera>("GameMainCamera");
    components.Register<UICamera>("UICamera");
}

}  // namespace game
