#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "game/data/CameraNormalFollowProperty.h"

namespace game {

// The level camera's tuning, referenced by the camera template. Read-only for the game.
class CameraSetting {
public:
    const CameraNormalFollowProperty& NormalFollowProperty() const { return normalFollowProperty_; }

    static constexpr auto Fields() {
        return std::make_tuple(
            engine::Field("normalFollowProperty", &CameraSetting::normalFollowProperty_));
    }

private:
    CameraNormalFollowProperty normalFollowProperty_;
};

}  // namespace game
