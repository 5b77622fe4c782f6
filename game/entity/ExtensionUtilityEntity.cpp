#include "game/entity/EntityUtility.h"
#include "game/utility/ExtensionUtility.h"

// Hiding goes through the entity system, so this one shared helper is defined beside it and
// the shared utilities stay below every game folder.
namespace game {

void ExtensionUtility::Hide(GameEntityLogic* entityLogic) {
    if (entityLogic != nullptr) {
        EntityUtility::HideEntity(entityLogic);
    }
}

}  // namespace game
