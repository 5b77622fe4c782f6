/*
 * Reaches through the owning car to its setting for the speed record, afresh on each call.
 */
#include "game/car/player/PlayerCarForwardSpeedUpdater.h"

#include "game/car/CarSpeedProperty.h"

namespace game {

const CarSpeedProperty& PlayerCarForwardSpeedUpdater::SpeedProperty() const {
    return OwnerEntityType()->PlayerCarSetting().SpeedProperty();
}

}  // namespace game
