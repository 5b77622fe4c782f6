#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "game/entity/GameEntityLogic.h"

namespace engine {
class Transform;
}

namespace game {

// One straight road segment. Its two markers say where it joins its neighbours: the previous
// segment's exit meets this entrance, this exit meets the next segment's entrance.
class RoadEntity : public GameEntityLogic {
public:
    engine::Transform* Entrance() const { return entrance_; }
    engine::Transform* Exit() const { return exit_; }

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("entrance", &RoadEntity::entrance_),
                               engine::Field("exit", &RoadEntity::exit_));
    }

    // Tests build segments without a template.
    void SetMarkers(engine::Transform* entrance, engine::Transform* exit) {
        entrance_ = entrance;
        exit_ = exit;
    }

private:
    engine::Transform* entrance_ = nullptr;
    engine::Transform* exit_ = nullptr;
};

}  // namespace game
