#pragma once

#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Image.h"

namespace game {

// An image whose mesh also carries a second set of texture coordinates that spans the image's
// quad from corner to corner, whatever part of the sprite it shows, for effects that run
// across the whole image (a shine sweeping over a button). It draws like any image.
class ImageWithUV2 : public engine::Image {
public:
    // The second set of the quad's corners, in the order lower-left, upper-left, upper-right,
    // lower-right.
    static constexpr engine::Vector2 kCornerUV2[4] = {
        {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

    // The image's mesh as the UI renderer builds it (triangles in screen pixels, two per
    // quad), with uv2 holding one second coordinate per vertex: the first quad's corners
    // take kCornerUV2, any further vertex (0, 0). Empty when the image is not on screen.
    void PopulateMesh(std::vector<engine::UiVertex>& vertices,
                      std::vector<engine::Vector2>& uv2) const;
};

}  // namespace game
