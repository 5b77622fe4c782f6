#pragma once

namespace game {

// Registers the component types "GameMainCamera" and "UICamera", which mark the scene's one
// main camera and one UI camera, with the engine's ComponentRegistry. Safe to call again.
void RegisterCameraContentTypes();

}  // namespace game
