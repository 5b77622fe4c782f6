#pragma once

#include <tuple>

#include "engine/assets/Record.h"

namespace game {

// The drag control's tuning record. The settings loader keeps it for the whole run, but no
// steering computation reads it: the distance a drag moves the car comes from the player
// car's own speed record. Read-only for the game.
class CarControlSetting {
public:
    // The largest drag, as a share of the screen width, the control was tuned for.
    float ControlMaxRatioToScreenWidth() const { return controlMaxRatioToScreenWidth_; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("controlMaxRatioToScreenWidth",
                                             &CarControlSetting::controlMaxRatioToScreenWidth_));
    }

private:
    float controlMaxRatioToScreenWidth_ = 1.0f;
};

}  // namespace game
