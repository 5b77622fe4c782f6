#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"
#include "engine/render/FontCache.h"
#include "engine/render/GlShader.h"
#include "engine/ui/Text.h"

namespace engine {

class Graphic;
class Image;
class RenderPassContext;
class Renderer;
class SpriteAsset;

// One corner of a UI triangle: screen pixels (origin bottom-left), texture coordinates with
// v = 0 at the top row of the image, and the final tint. The last three place the corner in
// the rounded rect that clips it (in the units of that rect, from its centre); a radius of 0
// leaves the triangle unclipped.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
    Vector2 shapePoint{0.0f};
    Vector2 shapeHalfSize{0.0f};
    float cornerRadius = 0.0f;
};

// A rect with rounded corners in the rect space of a RectTransform; radius 0 is a plain rect.
struct UiRoundedRect {
    Rect rect;
    float radius = 0.0f;
};

// Draws the screen-space canvases over the 3D picture: once per frame, after the last base
// camera that draws to the screen, every graphic bottom first. Images are quads (or a fan for
// radial fills), text is drawn by SDL2_ttf into white textures that each run tints. Rounded
// corners are cut in the fragment shader from a distance to the rounded rect carried by every
// vertex, so they stay smooth at any size and never break a batch. Graphics with a material
// are drawn desaturated, which is how the game greys out what is locked. Consecutive graphics
// with the same texture and look go out as one draw call.
//
// GL objects are made on the first frame drawn, so installing on the null renderer costs
// nothing. Destroy the UI renderer before its Renderer and while the GL context is current.
class UiRenderer {
public:
    static constexpr const char* kOverlayDrawName = "UI";

    // Registers the overlay draw "UI" on the renderer; it stays until the result goes.
    static std::unique_ptr<UiRenderer> Install(Renderer& renderer);

    explicit UiRenderer(Renderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    FontCache& Fonts() { return fonts_; }
    // Draw calls and graphics of the last UI frame (also added to the renderer's stats).
    int DrawCalls() const { return drawCalls_; }
    int GraphicsDrawn() const { return graphicsDrawn_; }
    // GPU textures kept for sprites and for drawn text runs.
    int CachedSpriteTextures() const { return static_cast<int>(sprites_.size()); }
    int CachedTextTextures() const { return static_cast<int>(texts_.size()); }

    // The graphic's colour times the alpha of its canvas groups.
    static Color TintOf(const Graphic& graphic);
    // The triangles of an image in screen pixels, honouring its fill, preserveAspect and
    // corner radius. spriteWidth/Height are 0 for an image without a sprite.
    static void AppendImage(const Image& image, const Color& tint, int spriteWidth,
                            int spriteHeight, std::vector<UiVertex>& out);
    // The quad localRect (in the rect space that toScreen maps) showing the uv part, clipped
    // to the rounded rect clip of the same space.
    static void AppendQuad(const glm::mat3& toScreen, const Rect& localRect, const Rect& uv,
                           const Color& tint, std::vector<UiVertex>& out,
                           const UiRoundedRect& clip = {});
    // Lower-left corner of a block of this size placed in rect by the anchor.
    static Vector2 AlignBlock(const Rect& rect, const Vector2& size, TextAnchor anchor);

private:
    struct GpuTexture {
        unsigned int id = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastFrame = 0;
        // The pixels uploaded, so a new sprite at a freed one's address is not mistaken for it.
        const void* source = nullptr;
    };
    struct Batch {
        unsigned int texture;
        bool grey;
        int first;
        int count;
    };

    void Draw(RenderPassContext& context);
    bool IsUiCamera(const RenderPassContext& context) const;
    void CreateGl();
    void DrawText(const Text& text, float groupAlpha, bool grey);
    void Push(unsigned int texture, bool grey, std::size_t firstVertex);
    unsigned int SpriteTexture(const SpriteAsset& sprite);
    const GpuTexture* TextTexture(const std::string& run, int pixelSize);
    void Evict();

    Renderer* renderer_;
    FontCache fonts_;
    bool glReady_ = false;
    GlProgram program_;
    int screenSizeUniform_ = -1;
    int textureUniform_ = -1;
    int greyUniform_ = -1;
    unsigned int vertexArray_ = 0;
    unsigned int vertexBuffer_ = 0;
    unsigned int whiteTexture_ = 0;
    std::unordered_map<const SpriteAsset*, GpuTexture> sprites_;
    std::unordered_map<std::string, GpuTexture> texts_;
    std::uint64_t frame_ = 0;
    std::vector<Graphic*> graphics_;
    std::vector<UiVertex> vertices_;
    std::vector<Batch> batches_;
    int drawCalls_ = 0;
    int graphicsDrawn_ = 0;
};

}  // namespace engine
