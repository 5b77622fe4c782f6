/*
 * Insets a rect from the top and bottom of its parent to match the screen's safe area; without a
 * rect, a valid screen height or a notch, the layout stays as it was.
 */
#include "game/ui/widgets/RectTransformNotchAdapter.h"

#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/utility/CommonUtility.h"

namespace game {

void RectTransformNotchAdapter::Awake() {
    Adapt();
}

void RectTransformNotchAdapter::Adapt() {
    auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    const int screenHeight = engine::Screen::Height();
    if (rect == nullptr || screenHeight <= 0 || !CommonUtility::ScreenHaveNotch()) {
        return;
    }
    // Stretched with zero offsets first, so the height measured below is the full one and a
    // repeated call does not add to earlier insets.
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetOffsetMin(engine::Vector2(0.0f));
    rect->SetOffsetMax(engine::Vector2(0.0f));
    // Layout units per screen pixel, measured on the stretched rect.
    const float k = rect->Rect().height / static_cast<float>(screenHeight);
    const engine::Rect safe = engine::Screen::SafeArea();
    rect->SetOffsetMin(engine::Vector2(0.0f, safe.y * k));
    // With a 2000 px screen, safe.y 60, safe height 1840 and k 0.5, the bottom inset is 30 and the
    // top one 0.5 * (2000 - 1840 - 60) = 50, negative because it points down.
    rect->SetOffsetMax(
        engine::Vector2(0.0f, -k * (static_cast<float>(screenHeight) - safe.height - safe.y)));
}

}  // namespace game
