/*
 * Undoes, on hide, any deactivation of the strip's own object.
 */
#include "game/road/AccelerationAreaElement.h"

#include "engine/scene/GameObject.h"

namespace game {

void AccelerationAreaElement::OnRoadHide() {
    GetGameObject().SetActive(true);
}

}  // namespace game
