/*
 * Limits the control input's target X to a symmetric range each update, reading the road width
 * afresh every time.
 */
#include "game/car/player/PlayerCarPreventOutOfRoad.h"

#include "engine/math/Mathf.h"
#include "game/car/CarControlInput.h"
#include "game/data/RoadSetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/GameLogicException.h"

namespace game {

void PlayerCarPreventOutOfRoad::OnEntityUpdate(float elapseSeconds, float realElapseSeconds) {
    auto* input = GetEntityComponent<CarControlInput>(CarControlInput::UniqueId());
    if (input == nullptr) {
        return;
    }
    const RoadSetting* road = SettingUtility::RoadSetting();
    if (road == nullptr) {
        throw GameLogicException("RoadSetting 没有载入");
    }
    // A road width of 9 gives a range of -4.5 to 4.5, so a target of 6 becomes 4.5 and one of -2
    // stays.
    const float halfWidth = road->RoadWidth() / 2.0f;
    input->SetControlPositionX(
        engine::Mathf::Clamp(input->ControlPositionX(), -halfWidth, halfWidth));
}

}  // namespace game
