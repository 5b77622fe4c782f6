#pragma once

namespace engine {

// What the last frame cost the GPU. Instanced batches count one draw call each; the shadow
// map's draws are included in drawCalls and triangles and also counted on their own.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int shadowDrawCalls = 0;
    // Renderers drawn (after culling) across all cameras, instances included.
    int renderersDrawn = 0;
    int camerasRendered = 0;
};

}  // namespace engine
