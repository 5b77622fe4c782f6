#include "game/ui/widgets/ImageWithUV2.h"

#include "engine/assets/SpriteAsset.h"

namespace game {

void ImageWithUV2::PopulateMesh(std::vector<engine::UiVertex>& vertices,
                                std::vector<engine::Vector2>& uv2) const {
    vertices.clear();
    uv2.clear();
    const engine::SpriteAsset* sprite = Sprite();
    engine::UiRenderer::AppendImage(*this, engine::UiRenderer::TintOf(*this),
                                    sprite != nullptr ? sprite->Width() : 0,
                                    sprite != nullptr ? sprite->Height() : 0, vertices);
    uv2.assign(vertices.size(), engine::Vector2(0.0f));
    // The renderer lays a quad out as the triangles (lower-left, upper-left, upper-right) and
    // (lower-left, upper-right, lower-right).
    constexpr int kQuadCorners[6] = {0, 1, 2, 0, 2, 3};
    for (std::size_t i = 0; i < uv2.size() && i < 6; ++i) {
        uv2[i] = kCornerUV2[kQuadCorners[i]];
    }
}

}  // namespace game
