#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "game/car/CarCollideProperty.h"
#include "game/car/CarSpeedProperty.h"
#include "game/car/CarSteerProperty.h"
#include "game/car/EnemyDamageProperty.h"

namespace game {

// The player car's tuning, referenced by the player car template (the global settings loader
// does not load it). A part the asset leaves out keeps its record's defaults. Read-only for
// the game.
class PlayerCarSetting {
public:
    const CarSpeedProperty& SpeedProperty() const { return speedProperty_; }
    const CarSteerProperty& SteerProperty() const { return steerProperty_; }
    const CarCollideProperty& CollideProperty() const { return collideProperty_; }
    const EnemyDamageProperty& DamageProperty() const { return damageProperty_; }

    static constexpr auto Fields() {
        using S = PlayerCarSetting;
        return std::make_tuple(engine::Field("speedProperty", &S::speedProperty_),
                               engine::Field("steerProperty", &S::steerProperty_),
                               engine::Field("collideProperty", &S::collideProperty_),
                               engine::Field("damageProperty", &S::damageProperty_));
    }

private:
    CarSpeedProperty speedProperty_;
    CarSteerProperty steerProperty_;
    CarCollideProperty collideProperty_;
    EnemyDamageProperty damageProperty_;
};

}  // namespace game
