/*
 * Raises sizes below 1 to 1 and unlisted depths to 24 bits when a texture is built, and leaves the
 * GPU side to the current renderer's backend, so Create needs a living renderer.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name,
                             RenderTextureFormat format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      depthBits_(depthBits == 0 || depthBits == 16 ? depthBits : 24),
      name_(std::move(name)),
      format_(format) {}

void RenderTexture::Create() {
    if (Renderer* renderer = Renderer::Current()) {
        renderer->Backend().PrepareTexture(*this);
    }
}

void RenderTexture::Release() {
    gpu_.reset();
}

}  // namespace engine
