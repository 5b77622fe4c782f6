#pragma once

namespace game {

// Registers the engine's UI component types ("RectTransform", "Canvas", "CanvasScaler",
// "CanvasGroup", "Image", "Text", "Button", "EventTrigger") with their content fields, and the
// game's form logic types ("BlackForm", "LoadingForm", "ControlForm", "ControlTutorialForm",
// "TipsPopupForm", "TutorialPopupForm", "ObstaclePopupForm", "StaticUIElement"), with the
// engine's ComponentRegistry, so form templates can be read and checked. Safe to call again.
void RegisterUiContentTypes();

}  // namespace game
