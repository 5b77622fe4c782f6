#pragma once

namespace game {

// Registers the engine's UI component types ("RectTransform", "Canvas", "CanvasScaler",
// "CanvasGroup", "Image", "Text", "Button", "EventTrigger") with their content fields, the
// game's form logic types ("BlackForm", "LoadingForm", "ControlForm", "ControlTutorialForm",
// "TipsPopupForm", "TutorialPopupForm", "ObstaclePopupForm", "HomeForm", "NoviceGuideForm",
// "CoinForm", "AppScoreForm", "StaticUIElement", "PlayerPropertyUpgradeButton") and the UI
// widgets ("MoveInAndOutPanel", "UIGrayHandler", "UITextColorChangeHandler",
// "ScrollListEnhancement", "MultiClickInvoker", "ToggleButton", "ImageWithUV2", "EmptyButton",
// "RectTransformNotchAdapter", "ClickAudioPlayer"), with the engine's ComponentRegistry, so form
// templates can be read and checked; and the rating window's "StoreLinkSetting" record. Safe to
// call again.
void RegisterUiContentTypes();

}  // namespace game
