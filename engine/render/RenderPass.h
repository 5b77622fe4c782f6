#pragma once

#include <functional>
#include <string>

namespace engine {

class RenderPassContext;

// Where in a camera's drawing a pass runs.
enum class RenderPassEvent {
    BeforeOpaque,      // after the clear, before any mesh (blits of other cameras' textures)
    AfterOpaque,       // opaque meshes drawn, transparent ones not yet
    AfterTransparent,  // everything of the camera drawn; overlay draws follow
};

using RenderPassCallback = std::function<void(RenderPassContext&)>;

// A named step that a camera runs at a fixed point of its drawing (the game's blit of the
// main camera's texture onto the screen is one).
struct CameraRenderPass {
    std::string name;
    RenderPassEvent event = RenderPassEvent::BeforeOpaque;
    RenderPassCallback callback;
};

}  // namespace engine
