#pragma once

#include <tuple>

#include "engine/assets/Record.h"
#include "engine/ui/Graphic.h"

namespace game {

// An invisible tap target: a graphic with nothing to draw that still catches pointers over
// its rect, so a button can be as large as a finger needs without a transparent image.
class EmptyButton : public engine::Graphic {
public:
    static constexpr auto Fields() {
        return std::make_tuple(engine::Property("raycastTarget", &engine::Graphic::RaycastTarget,
                                                &engine::Graphic::SetRaycastTarget));
    }
};

}  // namespace game
