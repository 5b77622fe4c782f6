#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

// Keeps a screen's content out of a notch: on a screen whose safe area is smaller than the
// screen, the rect is stretched over its parent and then pulled in at the top and the bottom
// by the safe area's insets (converted from pixels into the rect's units). The sides are left
// alone: a portrait game only loses height to a notch.
class RectTransformNotchAdapter : public engine::Behaviour {
public:
    // Fits the rect to the safe area now; Awake does it once.
    void Adapt();

protected:
    void Awake() override;
};

}  // namespace game
