#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "game/kernel/GameLogicException.h"
#include "game/utility/CommonUtility.h"

// The one shared helper that needs the main and UI cameras is defined beside them, so the
// shared utilities stay below every game folder.
namespace game {

bool CommonUtility::WorldPointToLocalPointInRectangle(const engine::RectTransform& rectTransform,
                                                      const engine::Vector3& worldPosition,
                                                      engine::Vector2& localPoint) {
    const GameMainCamera* main = GameMainCamera::Current();
    if (main == nullptr || main->Camera() == nullptr) {
        throw GameLogicException("场景中没有GameMainCamera");
    }
    const UICamera* ui = UICamera::Current();
    if (ui == nullptr || ui->Camera() == nullptr) {
        return false;
    }
    const engine::Vector3 viewport = main->Camera()->WorldToViewportPoint(worldPosition);
    const engine::Vector3 screen = ui->Camera()->ViewportToScreenPoint(viewport);
    return engine::RectTransform::ScreenPointToLocalPointInRectangle(
        rectTransform, engine::Vector2(screen.x, screen.y), localPoint);
}

}  // namespace game
