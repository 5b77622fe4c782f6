/*
 * Gathers every on-screen UI graphic into one vertex list on the CPU, then uploads and draws that
 * list in a single pass at the end of the frame. The constructor hooks Draw into the renderer's
 * overlay step, and Draw goes on only for the camera that IsUiCamera picks. Each graphic first
 * gets a texture from the sprite or text cache, then appends triangles to vertices_, and Push
 * records them as a range in batches_. The frame counter stamps each cache hit, and Evict compares
 * those stamps after gathering and before drawing, so a texture named by a batch is still alive
 * when it is drawn.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/assets/SpriteAsset.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Units 0 and 1 belong to the backend's shadow map and blit source.
constexpr GLuint kUiTextureUnit = 2;
// A texture not drawn for this many frames is freed: counters and timers make a new string
// every second, and they must not pile up on the GPU.
constexpr std::uint64_t kTextKeepFrames = 120;
constexpr std::uint64_t kSpriteKeepFrames = 600;

// The third component of 1 makes the matrix's translation apply. The resulting z is dropped, which
// suits matrices that only move, turn, scale or shear.
Vector2 Apply(const glm::mat3& m, const Vector2& p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return Vector2(r.x, r.y);
}

// uv here counts v from the bottom like the rect; images are stored from the top.
UiVertex Corner(const glm::mat3& toScreen, const Vector2& local, const Vector2& uv,
                const Color& tint, const UiRoundedRect& clip) {
    // The clip is described from its centre. In a clip at (0, 0) sized 10 by 4, the local corner
    // (10, 0) becomes (5, -2) with half size (5, 2). The rasteriser interpolates that point across
    // the triangle, so each fragment knows its place in the clip even when the triangle covers
    // just a part of it.
    const Vector2 half = clip.rect.Size() * 0.5f;
    return UiVertex{Apply(toScreen, local),
                    Vector2(uv.x, 1.0f - uv.y),
                    tint,
                    local - (clip.rect.Position() + half),
                    half,
                    clip.radius};
}

// Returns a texture name that the caller must delete, and leaves it bound on the UI's unit.
GLuint MakeTexture(int width, int height, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glActiveTexture(GL_TEXTURE0 + kUiTextureUnit);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
    // texture incomplete, so a plain linear one has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering at the border from mixing in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// The point where a ray from the centre of a box of half size h leaves it.
Vector2 OnBorder(const Vector2& half, float angle) {
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // The nearer of the two sides the ray heads for sets the length. For a half size of (50, 20)
    // at 45 degrees the limits are about 70.7 and 28.3, so the ray leaves at (20, 20). A direction
    // almost parallel to an axis skips that division, and the other component then gives the
    // limit.
    float reach = 1e30f;
    if (std::abs(dx) > 1e-6f) {
        reach = std::min(reach, half.x / std::abs(dx));
    }
    if (std::abs(dy) > 1e-6f) {
        reach = std::min(reach, half.y / std::abs(dy));
    }
    return Vector2(dx, dy) * reach;
}

// Builds a pie as triangles around the centre. The sweep is measured in radians from the start
// side, growing in the fill direction, and is cut at each rect corner it passes.
void AppendRadial(const glm::mat3& toScreen, const Rect& rect, int origin, bool clockwise,
                  float amount, const Color& tint, const UiRoundedRect& clip,
                  std::vector<UiVertex>& out) {
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    // Start angles for origins 0 to 3: bottom, right, top, left. Other values are clamped to the
    // nearest of these.
    const float starts[] = {-0.25f * kTau, 0.0f, 0.25f * kTau, 0.5f * kTau};
    const float start = starts[std::clamp(origin, 0, 3)];
    // y grows upwards here, so angles grow counter-clockwise and a clockwise fill has to run
    // backwards.
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * kTau;
    const Vector2 half = rect.Size() * 0.5f;
    const Vector2 centre = rect.Position() + half;

    // Corners split the sweep so every chord runs along one side and the fan is exact.
    std::vector<float> steps{0.0f, sweep};
    for (const Vector2 corner : {Vector2(1, 1), Vector2(-1, 1), Vector2(-1, -1), Vector2(1, -1)}) {
        // The real corner angle depends on the rect's proportions and is 45 degrees only for a
        // square.
        const float angle = std::atan2(corner.y * half.y, corner.x * half.x);
        // fmod keeps the sign of its input, so a negative distance gets one full turn added. For a
        // square filled a quarter clockwise from the top, the upper right corner lies at 45
        // degrees of the 90 degree sweep and is kept. The others land at 135, 225 and 315 and are
        // left out, giving two triangles.
        float t = std::fmod(direction * (angle - start), kTau);
        if (t < 0.0f) {
            t += kTau;
        }
        if (t > 0.0f && t < sweep) {
            steps.push_back(t);
        }
    }
    std::sort(steps.begin(), steps.end());

    // Texture coordinates come from the position in the whole rect, so the pie uncovers the image
    // without distorting it. A side of zero length yields 0 instead of a division by zero.
    const auto uvOf = [&](const Vector2& local) {
        return Vector2(rect.width > 0.0f ? (local.x - rect.x) / rect.width : 0.0f,
                       rect.height > 0.0f ? (local.y - rect.y) / rect.height : 0.0f);
    };
    const UiVertex middle = Corner(toScreen, centre, uvOf(centre), tint, clip);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const Vector2 a = centre + OnBorder(half, start + direction * steps[i]);
        const Vector2 b = centre + OnBorder(half, start + direction * steps[i + 1]);
        out.push_back(middle);
        out.push_back(Corner(toScreen, a, uvOf(a), tint, clip));
        out.push_back(Corner(toScreen, b, uvOf(b), tint, clip));
    }
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Install(Renderer& renderer) {
    return std::make_unique<UiRenderer>(renderer);
}

UiRenderer::UiRenderer(Renderer& renderer) : renderer_(&renderer) {
    // The callback holds this object's address, so the object must stay where it is while
    // registered. The deleted copy operations, which also rule out moves, keep to that.
    renderer_->AddOverlayDraw(kOverlayDrawName, [this](RenderPassContext& c) { Draw(c); });
}

// The callback goes first, so the renderer can't call into a half-destroyed object. If nothing was
// ever drawn there are no GL names, and no GL function is called.
UiRenderer::~UiRenderer() {
    renderer_->RemoveOverlayDraw(kOverlayDrawName);
    if (!glReady_) {
        return;
    }
    for (const auto& [sprite, texture] : sprites_) {
        glDeleteTextures(1, &texture.id);
    }
    for (const auto& [key, texture] : texts_) {
        glDeleteTextures(1, &texture.id);
    }
    // The white texture is handed out by SpriteTexture but never stored in sprites_, so this is
    // its only deletion.
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

Color UiRenderer::TintOf(const Graphic& graphic) {
    Color tint = graphic.Color();
    tint.a *= CanvasGroup::EffectiveAlpha(graphic.GetGameObject());
    return tint;
}

void UiRenderer::AppendQuad(const glm::mat3& toScreen, const Rect& localRect, const Rect& uv,
                            const Color& tint, std::vector<UiVertex>& out,
                            const UiRoundedRect& clip) {
    const UiVertex lowerLeft = Corner(toScreen, Vector2(localRect.XMin(), localRect.YMin()),
                                      Vector2(uv.XMin(), uv.YMin()), tint, clip);
    const UiVertex upperLeft = Corner(toScreen, Vector2(localRect.XMin(), localRect.YMax()),
                                      Vector2(uv.XMin(), uv.YMax()), tint, clip);
    const UiVertex upperRight = Corner(toScreen, Vector2(localRect.XMax(), localRect.YMax()),
                                       Vector2(uv.XMax(), uv.YMax()), tint, clip);
    const UiVertex lowerRight = Corner(toScreen, Vector2(localRect.XMax(), localRect.YMin()),
                                       Vector2(uv.XMax(), uv.YMin()), tint, clip);
    // Two triangles share the diagonal from lower left to upper right. Without an index buffer the
    // shared corners are written twice, six vertices per quad.
    out.insert(out.end(), {lowerLeft, upperLeft, upperRight, lowerLeft, upperRight, lowerRight});
}

// May append nothing, for instance off screen or with an empty fill. Callers find out by comparing
// the size of the list before and after.
void UiRenderer::AppendImage(const Image& image, const Color& tint, int spriteWidth,
                             int spriteHeight, std::vector<UiVertex>& out) {
    const RectTransform* rectTransform = image.GetRectTransform();
    if (rectTransform == nullptr || !rectTransform->IsOnScreen()) {
        return;
    }
    const glm::mat3 toScreen = rectTransform->LocalToScreenMatrix();
    Rect rect = rectTransform->Rect();
    // Shrinks the rect around its centre to the sprite's proportions. A 200 by 100 sprite in a 100
    // by 100 rect has aspect 2 against 1, so the height becomes 50 with 25 left free above and
    // below. The height test keeps the division below defined.
    if (image.PreserveAspect() && spriteWidth > 0 && spriteHeight > 0 && rect.height > 0.0f) {
        const float spriteAspect = static_cast<float>(spriteWidth) / spriteHeight;
        const Vector2 centre = rect.Position() + rect.Size() * 0.5f;
        Vector2 size = rect.Size();
        if (spriteAspect > size.x / size.y) {
            size.y = size.x / spriteAspect;
        } else {
            size.x = size.y * spriteAspect;
        }
        rect = Rect(centre - size * 0.5f, size);
    }
    // The shape is the whole drawn rect, so a fill cuts its part out of the rounded image.
    const float largest = 0.5f * std::min(rect.width, rect.height);
    // A radius beyond half the shorter side would make the corner arcs overlap, so it is limited:
    // 40 on a 100 by 50 rect becomes 25. Negative values become 0.
    const UiRoundedRect clip{rect, std::max(0.0f, std::min(image.CornerRadius(), largest))};
    if (image.Type() == ImageType::Simple) {
        AppendQuad(toScreen, rect, Rect(0.0f, 0.0f, 1.0f, 1.0f), tint, out, clip);
        return;
    }
    const float amount = image.FillAmount();
    if (amount <= 0.0f) {
        return;
    }
    switch (image.FillMethod()) {
        // The rect and its texture part shrink together, so the image is uncovered rather than
        // squeezed. With a width of 200 and a fill of 0.25 from the right, the quad is the last 50
        // units and shows u from 0.75 to 1. Any origin other than Right fills from the left.
        case ImageFillMethod::Horizontal: {
            const bool fromRight = image.FillOrigin() == static_cast<int>(OriginHorizontal::Right);
            const float width = rect.width * amount;
            const float x = fromRight ? rect.XMax() - width : rect.XMin();
            const float u = fromRight ? 1.0f - amount : 0.0f;
            AppendQuad(toScreen, Rect(x, rect.y, width, rect.height), Rect(u, 0.0f, amount, 1.0f),
                       tint, out, clip);
            break;
        }
        case ImageFillMethod::Vertical: {
            const bool fromTop = image.FillOrigin() == static_cast<int>(OriginVertical::Top);
            const float height = rect.height * amount;
            const float y = fromTop ? rect.YMax() - height : rect.YMin();
            // v counts from the bottom like the rect; Corner turns it over for the stored image.
            const float v = fromTop ? 1.0f - amount : 0.0f;
            AppendQuad(toScreen, Rect(rect.x, y, rect.width, height), Rect(0.0f, v, 1.0f, amount),
                       tint, out, clip);
            break;
        }
        case ImageFillMethod::Radial360:
            // A full circle is just the rect, so one quad replaces the fan.
            if (amount >= 1.0f) {
                AppendQuad(toScreen, rect, Rect(0.0f, 0.0f, 1.0f, 1.0f), tint, out, clip);
            } else {
                AppendRadial(toScreen, rect, image.FillOrigin(), image.FillClockwise(), amount,
                             tint, clip, out);
            }
            break;
    }
}

// Relies on the anchors being numbered row by row, three to a row. Index 5 is column 2 and row 1,
// giving across 1 and up 0.5, so a 20 by 10 block in a 100 by 40 rect is offset by (80, 15). A
// block larger than the rect gets a negative offset and sticks out on the sides away from the
// anchor.
Vector2 UiRenderer::AlignBlock(const Rect& rect, const Vector2& size, TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    const float across = static_cast<float>(index % 3) * 0.5f;
    // Rows run upper, middle, lower; y grows upwards.
    const float up = 1.0f - static_cast<float>(index / 3) * 0.5f;
    return Vector2(rect.x + (rect.width - size.x) * across, rect.y + (rect.height - size.y) * up);
}

bool UiRenderer::IsUiCamera(const RenderPassContext& context) const {
    const Camera& camera = context.GetCamera();
    if (camera.RenderType() != CameraRenderType::Base || camera.TargetTexture() != nullptr) {
        return false;
    }
    // The renderer draws screen cameras by depth, later ones last at equal depth, so the UI
    // goes over the picture of the last one.
    const Camera* last = nullptr;
    for (const Camera* c : Camera::AllEnabled()) {
        // These are the same conditions the given camera has just passed, so at most one camera
        // can match and the UI is not drawn twice in a frame.
        if (c->IsActiveAndEnabled() && c->RenderType() == CameraRenderType::Base &&
            c->TargetTexture() == nullptr && (last == nullptr || c->Depth() >= last->Depth())) {
            last = c;
        }
    }
    return last == &camera;
}

void UiRenderer::CreateGl() {
    program_ = GlProgram::Build("ui", glsl::kUiVertex, glsl::kUiFragment);
    screenSizeUniform_ = program_.Uniform("u_screenSize");
    textureUniform_ = program_.Uniform("u_texture");
    greyUniform_ = program_.Uniform("u_grey");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    // The buffer must be bound before the attribute pointers are set, because each pointer call
    // records the buffer bound at that moment in the vertex array. Later uploads into the same
    // buffer name keep that setup valid.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr GLsizei kStride = sizeof(UiVertex);
    // Locations 0 to 4 have to agree with the inputs of the vertex shader, and the offsets follow
    // UiVertex. A change to that struct or to the shader needs a matching change here.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, shapePoint)));
    // Half size and radius travel together as one vec3.
    static_assert(offsetof(UiVertex, cornerRadius) ==
                  offsetof(UiVertex, shapeHalfSize) + sizeof(Vector2));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, shapeHalfSize)));
    glBindVertexArray(0);
    // Graphics without a sprite sample this single white texel, so they come out in their plain
    // tint through the same shader.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeTexture(1, 1, white);
    glReady_ = true;
}

unsigned int UiRenderer::SpriteTexture(const SpriteAsset& sprite) {
    const auto it = sprites_.find(&sprite);
    if (it != sprites_.end()) {
        GpuTexture& cached = it->second;
        // A hit needs the same pixel buffer and size. The pixels themselves are not compared, so
        // only a new buffer or a new size leads to another upload.
        if (cached.source == sprite.Pixels().data() && cached.width == sprite.Width() &&
            cached.height == sprite.Height()) {
            cached.lastFrame = frame_;
            return cached.id;
        }
        glDeleteTextures(1, &cached.id);
        sprites_.erase(it);
    }
    // Widened before multiplying so that large sizes don't overflow int. Four bytes per pixel: a
    // 16 by 16 sprite must hold 1024.
    const std::size_t expected =
        static_cast<std::size_t>(sprite.Width()) * static_cast<std::size_t>(sprite.Height()) * 4;
    // The upload reads width times height pixels from the pointer, so a buffer of another length
    // must not reach it. Such a sprite is drawn as a plain white area times its tint, and isn't
    // cached.
    if (sprite.Width() <= 0 || sprite.Height() <= 0 || sprite.Pixels().size() != expected) {
        return whiteTexture_;
    }
    const GpuTexture texture{MakeTexture(sprite.Width(), sprite.Height(), sprite.Pixels().data()),
                             sprite.Width(), sprite.Height(), frame_, sprite.Pixels().data()};
    sprites_.emplace(&sprite, texture);
    return texture.id;
}

// Returns null when there is nothing to draw. The colour is not part of the key, since the tint
// sits in the vertices: the same words in two colours share one texture.
const UiRenderer::GpuTexture* UiRenderer::TextTexture(const std::string& run, int pixelSize) {
    std::string key = run;
    // The separator keeps text and size apart. Without it, "1" at size 12 and "11" at size 2 would
    // both give the key "112".
    key += '\x1f';
    key += std::to_string(pixelSize);
    if (const auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    const TextBitmap bitmap = fonts_.Render(run, pixelSize);
    if (bitmap.Empty()) {
        return nullptr;
    }
    const GpuTexture texture{MakeTexture(bitmap.width, bitmap.height, bitmap.rgba.data()),
                             bitmap.width, bitmap.height, frame_, nullptr};
    // References to elements of an unordered_map survive rehashing, so DrawText can hold this
    // pointer while it adds further runs. Only erasing the entry ends it, and Evict runs after all
    // text has been gathered.
    return &texts_.emplace(std::move(key), texture).first->second;
}

// Covers the vertices from firstVertex to the end of the list, so it must be called right after
// they are appended and before anything else is.
void UiRenderer::Push(unsigned int texture, bool grey, std::size_t firstVertex) {
    const int count = static_cast<int>(vertices_.size() - firstVertex);
    if (count == 0) {
        return;
    }
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        // Only the latest batch may grow, because joining an earlier one would change what lies on
        // top. A batch with first 0 and count 6 takes in a quad starting at vertex 6 and then
        // counts 12.
        if (last.texture == texture && last.grey == grey &&
            last.first + last.count == static_cast<int>(firstVertex)) {
            last.count += count;
            return;
        }
    }
    batches_.push_back(Batch{texture, grey, static_cast<int>(firstVertex), count});
}

void UiRenderer::DrawText(const Text& text, float groupAlpha, bool grey) {
    const RectTransform* rectTransform = text.GetRectTransform();
    const Canvas* canvas = text.GetCanvas();
    if (rectTransform == nullptr || canvas == nullptr || !rectTransform->IsOnScreen()) {
        return;
    }
    const float scale = canvas->ScaleFactor();
    if (scale <= 0.0f) {
        return;
    }
    // Glyphs are rendered at their size on the screen to stay sharp: size 20 at canvas scale 1.5
    // is drawn at 30 pixels. Bitmap sizes are divided by the scale further down, to get back to
    // the units of the rect.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.FontSize() * scale)));

    struct Piece {
        const GpuTexture* texture;
        Color color;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };
    // There is a line from the start, so lines.back() is always valid and the block is at least
    // one line high.
    std::vector<Line> lines(1);
    for (const TextRun& run : text.Runs()) {
        Color color = run.color;
        color.a *= groupAlpha;
        std::string_view rest = run.text;
        // Splits a run at its newlines. The first part continues the current line, which lets runs
        // of different colours share a line, and each newline opens another. Empty parts add no
        // piece, but their line still counts towards the height.
        while (true) {
            const std::size_t newline = rest.find('\n');
            const std::string part(rest.substr(0, newline));
            if (const GpuTexture* texture = TextTexture(part, pixelSize)) {
                lines.back().pieces.push_back(Piece{texture, color});
                lines.back().width += texture->width;
            }
            if (newline == std::string_view::npos) {
                break;
            }
            lines.emplace_back();
            rest.remove_prefix(newline + 1);
        }
    }
    const float lineHeight = static_cast<float>(fonts_.LineHeight(pixelSize)) / scale;
    float blockWidth = 0.0f;
    for (const Line& line : lines) {
        blockWidth = std::max(blockWidth, static_cast<float>(line.width) / scale);
    }
    const Vector2 blockSize(blockWidth, lineHeight * static_cast<float>(lines.size()));
    const Rect rect = rectTransform->Rect();
    // All lines must be measured before the first is placed, as the block's size decides where its
    // corner goes.
    const Vector2 block = AlignBlock(rect, blockSize, text.Alignment());
    const float across = static_cast<float>(static_cast<int>(text.Alignment()) % 3) * 0.5f;
    const glm::mat3 toScreen = rectTransform->LocalToScreenMatrix();

    float top = block.y + blockSize.y;
    for (const Line& line : lines) {
        float x = block.x + (blockWidth - static_cast<float>(line.width) / scale) * across;
        for (const Piece& piece : line.pieces) {
            const float width = static_cast<float>(piece.texture->width) / scale;
            const float height = static_cast<float>(piece.texture->height) / scale;
            const std::size_t first = vertices_.size();
            AppendQuad(toScreen, Rect(x, top - height, width, height), Rect(0.0f, 0.0f, 1.0f, 1.0f),
                       piece.color, vertices_);
            // Pushed piece by piece because neighbouring pieces usually have different textures.
            Push(piece.texture->id, grey, first);
            x += width;
        }
        top -= lineHeight;
    }
}

void UiRenderer::Evict() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // An entry used in this frame carries the current frame number and can't be dropped. A
        // text last used in frame 100 goes in frame 221, the first for which 100 + 120 is smaller.
        if (it->second.lastFrame + kTextKeepFrames < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.lastFrame + kSpriteKeepFrames < frame_) {
            glDeleteTextures(1, &it->second.id);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiRenderer::Draw(RenderPassContext& context) {
    if (!IsUiCamera(context)) {
        return;
    }
    // Counted after the camera test, so cache ages are measured in UI frames and not in camera
    // passes.
    ++frame_;
    drawCalls_ = 0;
    graphicsDrawn_ = 0;
    vertices_.clear();
    batches_.clear();
    Canvas::GetScreenGraphicsInDrawOrder(graphics_);
    // With nothing to show and no GL objects yet, there is nothing to set up or evict. Once they
    // exist, an empty frame carries on so that old textures still age out.
    if (graphics_.empty() && !glReady_) {
        return;
    }
    if (!glReady_) {
        CreateGl();
    }
    for (Graphic* graphic : graphics_) {
        // Kept apart from the tint because DrawText applies it to the colour of each run.
        const float groupAlpha = CanvasGroup::EffectiveAlpha(graphic->GetGameObject());
        Color tint = graphic->Color();
        tint.a *= groupAlpha;
        // A faded-out graphic still catches taps, but there is nothing to draw.
        if (tint.a <= 0.0f) {
            continue;
        }
        const bool grey = graphic->Material() != nullptr;
        const std::size_t first = vertices_.size();
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            const SpriteAsset* sprite = image->Sprite();
            // The texture is fetched before AppendImage tests for visibility, so an image rejected
            // there still keeps its texture in the cache. Text is different: DrawText returns
            // before touching its cache.
            const unsigned int texture = sprite != nullptr ? SpriteTexture(*sprite) : whiteTexture_;
            AppendImage(*image, tint, sprite != nullptr ? sprite->Width() : 0,
                        sprite != nullptr ? sprite->Height() : 0, vertices_);
            Push(texture, grey, first);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            DrawText(*text, groupAlpha, grey);
        }
        if (vertices_.size() > first) {
            ++graphicsDrawn_;
        }
    }
    // Must come before the early return below, or frames without triangles would free nothing.
    Evict();
    if (batches_.empty()) {
        return;
    }

    RenderBackend& backend = renderer_->Backend();
    const RenderTexture* target = context.Target();
    backend.BindTarget(target);
    // The whole surface: canvases cover the screen even where the camera's rect does not.
    backend.SetViewport(0, 0, target != nullptr ? target->Width() : Screen::Width(),
                        target != nullptr ? target->Height() : Screen::Height());
    // Order alone decides what covers what, so depth must not interfere. Culling is off because a
    // mirrored RectTransform reverses the winding of its triangles.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    // Colour uses ordinary straight-alpha blending, while alpha adds up as coverage. A half
    // transparent graphic over an empty target leaves alpha 0.5; with the colour factors it would
    // be 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.Id());
    // Vertices are in screen pixels, so the shader gets the screen's size even if the target has
    // another. The viewport set above stretches the result over the target.
    glUniform2f(screenSizeUniform_, static_cast<float>(Screen::Width()),
                static_cast<float>(Screen::Height()));
    glUniform1i(textureUniform_, static_cast<GLint>(kUiTextureUnit));
    glActiveTexture(GL_TEXTURE0 + kUiTextureUnit);
    glBindVertexArray(vertexArray_);
    // The vertex array does not remember this binding, and the upload below goes to whatever
    // buffer is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Batches go out in the order they were recorded, which keeps later graphics on top.
    for (const Batch& batch : batches_) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glUniform1i(greyUniform_, batch.grey ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // The camera's own viewport is put back, since the UI had widened it to the whole surface.
    const Rect& viewport = context.ViewportPixels();
    backend.SetViewport(static_cast<int>(viewport.x), static_cast<int>(viewport.y),
                        static_cast<int>(viewport.width), static_cast<int>(viewport.height));

    // Stays 0 when Draw returns early for lack of batches, because it was reset at the start of
    // the frame.
    drawCalls_ = static_cast<int>(batches_.size());
    backend.Stats().drawCalls += drawCalls_;
    backend.Stats().triangles += static_cast<long long>(vertices_.size() / 3);
}

}  // namespace engine
