/*
 * Turns the enabled cameras and mesh renderers into backend draw calls, one frame per Render call.
 * Render picks and orders the base cameras, chooses between the screen and an intermediate buffer,
 * and hands each camera to RenderStack, which calls RenderCamera for it and its overlays.
 * RenderCamera culls into visible_, lets RenderShadowMap fill the shadow fields of the lighting,
 * then draws index runs from order_ between the pass callbacks. The scratch vectors are shared by
 * these steps, so each step has to clear or trim what it used before the next one reads it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// How far beyond the shadowed part of the view, towards the sun, casters still throw
// shadows into it (tall objects just out of view).
constexpr float kShadowCasterReach = 60.0f;

// Kept in order of construction, so the back is the newest. The function-local static is built on
// first use, which makes it ready however early a renderer is created.
std::vector<Renderer*>& LivingRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

// The six planes of a view-projection volume, normals pointing inwards.
class Frustum {
public:
    // A point is inside the clip volume when -w <= x, y, z <= w, so each plane is the fourth row
    // plus or minus another row. glm stores columns first, hence m[column][row]. The r3 + r2 plane
    // assumes depth from -1 to 1, so matrices given here must use that range.
    explicit Frustum(const Matrix4x4& m) {
        const auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes_[0] = r3 + r0;
        planes_[1] = r3 - r0;
        planes_[2] = r3 + r1;
        planes_[3] = r3 - r1;
        planes_[4] = r3 + r2;
        planes_[5] = r3 - r2;
        // With unit normals the plane equation gives a distance in world units, which can be
        // compared with a radius. A zero normal is left as it is to avoid dividing by zero.
        for (Vector4& p : planes_) {
            const float length = glm::length(Vector3(p));
            if (length > 0.0f) {
                p /= length;
            }
        }
    }

    // Rejects only a sphere that lies wholly behind one plane. A sphere near a corner can pass
    // while being just outside, which costs a draw but never drops something visible.
    bool IntersectsSphere(const Vector3& centre, float radius) const {
        for (const Vector4& p : planes_) {
            if (glm::dot(Vector3(p), centre) + p.w < -radius) {
                return false;
            }
        }
        return true;
    }

private:
    Vector4 planes_[6];
};

// The first three columns are the transformed axes, so their lengths are the scales. Taking the
// largest keeps a bounding sphere big enough under uneven scale: scales of 1, 3 and 2 give 3.
float MaxAxisScale(const Matrix4x4& m) {
    return std::max(
        {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// The layer has to be 0 to 31, since shifting a 32-bit value any further is undefined.
bool InMask(std::uint32_t mask, int layer) {
    return (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

namespace {

// How a material shades apart from its colours: what one instanced draw must share.
int ShadingKey(const Material& m) {
    // One bit per switch, so equal keys mean equal shading: lit and transparent without fog is 1 |
    // 4 = 5. A new material property that instances cannot carry needs its own bit here, or unlike
    // materials would share a draw.
    return (m.Lit() ? 1 : 0) | (m.Fog() ? 2 : 0) | (m.Transparent() ? 4 : 0);
}

bool SameShading(const Material& a, const Material& b) {
    return ShadingKey(a) == ShadingKey(b);
}

}  // namespace

// One mesh to draw for the camera at hand. The mesh and material are borrowed and the matrix is
// copied. Shadow casters use the same struct, and there the material may be null because the
// shadow draw does not read it.
struct Renderer::Visible {
    const Mesh* mesh;
    const Material* material;
    bool receiveShadows;
    Matrix4x4 model;
    float viewDepth;
};

// Binds the camera's target and viewport again first, so the copy lands there even if the pass has
// bound something else in between.
void RenderPassContext::Blit(const RenderTexture& source) {
    RenderBackend& backend = renderer_->Backend();
    backend.BindTarget(target_);
    backend.SetViewport(static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
                        static_cast<int>(viewport_.width), static_cast<int>(viewport_.height));
    backend.Blit(source, Rect(0.0f, 0.0f, 1.0f, 1.0f));
}

void RenderPassContext::DrawMesh(const Mesh& mesh, const Material& material,
                                 const Matrix4x4& localToWorld) {
    // Binds nothing itself and relies on the target and viewport that RenderCamera set before
    // running the passes. The single matrix is passed as a span of one, with no instance colours.
    renderer_->Backend().DrawMeshes(mesh, material, std::span<const Matrix4x4>(&localToWorld, 1),
                                    {}, true, *lighting_);
}

void RenderPassContext::DrawMesh(const Mesh& mesh, const Material& material,
                                 const Matrix4x4& localToWorld, const Matrix4x4& viewProjection) {
    // Works on a copy because the original lighting is shared with the camera's remaining draws,
    // which still need the camera's own matrix and shadows.
    SceneLighting lighting = *lighting_;
    lighting.viewProjection = viewProjection;
    lighting.shadows = false;
    renderer_->Backend().DrawMeshes(mesh, material, std::span<const Matrix4x4>(&localToWorld, 1),
                                    {}, false, lighting);
}

std::unique_ptr<Renderer> Renderer::CreateNull() {
    return std::make_unique<Renderer>(std::make_unique<NullRenderBackend>());
}

std::unique_ptr<Renderer> Renderer::CreateGl() {
    return std::make_unique<Renderer>(std::make_unique<GlRenderBackend>());
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    // Thrown before the renderer is registered, so a failed construction leaves no dangling
    // pointer in the list.
    if (backend_ == nullptr) {
        throw std::invalid_argument("a renderer needs a backend");
    }
    LivingRenderers().push_back(this);
}

Renderer::~Renderer() {
    // Textures of this renderer's own go before its backend.
    frameBuffer_.reset();
    std::vector<Renderer*>& living = LivingRenderers();
    // Removes this renderer wherever it stands. Destroying the newest makes the one before it
    // current again, while destroying an older one leaves the current one unchanged.
    living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

Renderer* Renderer::Current() {
    const std::vector<Renderer*>& living = LivingRenderers();
    return living.empty() ? nullptr : living.back();
}

void Renderer::AddOverlayDraw(std::string name, RenderPassCallback callback) {
    // A replaced draw keeps its place in the order instead of moving to the end.
    for (OverlayDraw& draw : overlayDraws_) {
        if (draw.name == name) {
            draw.callback = std::move(callback);
            return;
        }
    }
    overlayDraws_.push_back(OverlayDraw{std::move(name), std::move(callback)});
}

bool Renderer::RemoveOverlayDraw(std::string_view name) {
    const auto it = std::find_if(overlayDraws_.begin(), overlayDraws_.end(),
                                 [name](const OverlayDraw& d) { return d.name == name; });
    if (it == overlayDraws_.end()) {
        return false;
    }
    overlayDraws_.erase(it);
    return true;
}

void Renderer::Render() {
    // The counts build up in the backend's stats during the frame and are copied out at the end,
    // so they have to start from zero here.
    backend_->Stats() = RenderStats{};
    if (backend_->DrawsNothing()) {
        stats_ = RenderStats{};
        return;
    }
    backend_->BeginFrame(Screen::Width(), Screen::Height());
    cameras_.clear();
    bool anyOnScreen = false;
    for (Camera* camera : Camera::AllEnabled()) {
        // Overlay cameras are left out because they are reached through the stack of their base
        // camera.
        if (camera->IsActiveAndEnabled() && camera->RenderType() == CameraRenderType::Base) {
            cameras_.push_back(camera);
            anyOnScreen = anyOnScreen || camera->TargetTexture() == nullptr;
        }
    }
    // Cameras with a target texture go first, so that screen cameras can show what was drawn into
    // those textures this same frame. The sort is stable, so cameras of equal depth keep the order
    // in which they are listed.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        const bool aScreen = a->TargetTexture() == nullptr;
        const bool bScreen = b->TargetTexture() == nullptr;
        if (aScreen != bScreen) {
            return bScreen;
        }
        return a->Depth() < b->Depth();
    });
    // With no screen camera the buffer is neither made nor resized, and the final copy is skipped.
    const RenderTexture* frame = anyOnScreen ? PrepareFrameBuffer() : nullptr;
    if (frame != nullptr) {
        // The same black the backend gives the screen, for the bars around a pillar-box.
        backend_->BindTarget(frame);
        backend_->SetViewport(0, 0, frame->Width(), frame->Height());
        backend_->Clear(true, Color::Black(), true);
    }
    for (Camera* camera : cameras_) {
        RenderStack(*camera, frame);
    }
    if (frame != nullptr) {
        backend_->BindTarget(nullptr);
        backend_->SetViewport(0, 0, Screen::Width(), Screen::Height());
        backend_->Blit(*frame, Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
    backend_->EndFrame();
    // Taken after the copy to the screen, so that draw is counted too.
    stats_ = backend_->Stats();
}

const RenderTexture* Renderer::PrepareFrameBuffer() {
    const float scale = RenderSettings::RenderScale();
    // The small tolerance keeps a scale that is 1 apart from rounding from paying for a buffer and
    // a copy.
    const bool scaled = std::abs(scale - 1.0f) > 1e-3f;
    const bool hdr = RenderSettings::Hdr();
    if (!scaled && !hdr) {
        // Frees the buffer as soon as it is not needed, so turning HDR or scaling off gives its
        // memory back.
        frameBuffer_.reset();
        return nullptr;
    }
    // A 1920 by 1080 screen at scale 0.5 gives 960 by 540. The lower limit of 1 covers a screen of
    // size zero, such as a minimized window may report.
    const int width = std::max(1, static_cast<int>(std::lround(Screen::Width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(Screen::Height() * scale)));
    const RenderTextureFormat format =
        hdr ? RenderTextureFormat::DefaultHDR : RenderTextureFormat::Default;
    // Made anew only when the size or format changes; otherwise the same texture serves frame
    // after frame.
    if (frameBuffer_ == nullptr || frameBuffer_->Width() != width ||
        frameBuffer_->Height() != height || frameBuffer_->Format() != format) {
        frameBuffer_ = std::make_unique<RenderTexture>(
            width, height, 24, hdr ? "FrameBufferHDR" : "FrameBuffer", format);
    }
    return frameBuffer_.get();
}

void Renderer::RenderStack(Camera& base, const RenderTexture* frame) {
    // The overlays below draw into this target as well, whatever target texture they have
    // themselves.
    const RenderTexture* target = base.TargetTexture() != nullptr ? base.TargetTexture() : frame;
    const int width = target != nullptr ? target->Width() : Screen::Width();
    const int height = target != nullptr ? target->Height() : Screen::Height();
    RenderCamera(base, true, target, width, height);
    // By index: a pass may edit the stack, which must not invalidate this walk.
    for (std::size_t i = 0; i < base.CameraStack().size(); ++i) {
        Camera* overlay = base.CameraStack()[i];
        if (overlay->IsActiveAndEnabled() && overlay->RenderType() == CameraRenderType::Overlay) {
            RenderCamera(*overlay, false, target, width, height);
        }
    }
}

void Renderer::RenderCamera(Camera& camera, bool isBase, const RenderTexture* target,
                            int targetWidth, int targetHeight) {
    const Rect rect = camera.Rect();
    // The edges are rounded, not the size, so neighbouring viewports meet exactly. On a target
    // 1001 pixels wide split at 0.5, both sides round 500.5 to 501, giving 0 to 501 and 501 to
    // 1001 with no gap or overlap.
    const int x0 = static_cast<int>(std::lround(rect.XMin() * targetWidth));
    const int y0 = static_cast<int>(std::lround(rect.YMin() * targetHeight));
    const int x1 = static_cast<int>(std::lround(rect.XMax() * targetWidth));
    const int y1 = static_cast<int>(std::lround(rect.YMax() * targetHeight));
    // An empty viewport ends here, before the division by its height. Such a camera runs no passes
    // and is not counted in the stats.
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const float aspect = static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0);

    SceneLighting lighting;
    lighting.viewProjection = camera.ProjectionMatrix(aspect) * camera.WorldToCameraMatrix();
    lighting.cameraPosition = camera.GetTransform().Position();
    // Without a sun the light fields keep their default values, and no shadow map is drawn.
    if (Light* sun = Light::Sun()) {
        lighting.hasLight = true;
        lighting.lightDirection = Vec3::Normalize(sun->Direction());
        lighting.lightColor = sun->Color() * sun->Intensity();
    }
    lighting.ambient = RenderSettings::AmbientLight();
    lighting.fog = RenderSettings::Fog();
    lighting.fogColor = RenderSettings::FogColor();
    lighting.fogStart = RenderSettings::FogStartDistance();
    lighting.fogEnd = RenderSettings::FogEndDistance();

    const Frustum frustum(lighting.viewProjection);
    const Vector3 forward = camera.GetTransform().Forward();
    // The list is shared by all cameras, so the previous camera's entries go first.
    visible_.clear();
    bool anyShadowReceiver = false;
    for (MeshRenderer* renderer : MeshRenderer::AllEnabled()) {
        const Mesh* mesh = renderer->SharedMesh();
        // The cheap tests come before the matrix work and the frustum test.
        if (mesh == nullptr || mesh->TriangleCount() == 0 || !renderer->IsActiveAndEnabled() ||
            !InMask(camera.CullingMask(), renderer->GetGameObject().Layer())) {
            continue;
        }
        const Matrix4x4& model = renderer->GetTransform().LocalToWorldMatrix();
        const Vector3 centre = Vector3(model * Vector4(mesh->BoundsCenter(), 1.0f));
        // The length of the extents reaches the corner of the box, so the sphere holds the whole
        // mesh however it is turned. Extents of 1, 2 and 2 have length 3, and a largest scale of 2
        // makes the radius 6.
        const float radius = glm::length(mesh->BoundsExtents()) * MaxAxisScale(model);
        if (!frustum.IntersectsSphere(centre, radius)) {
            continue;
        }
        const Material* material =
            renderer->SharedMaterial() != nullptr ? renderer->SharedMaterial() : &defaultMaterial_;
        // The depth is measured along the camera's forward axis, not as straight distance, and is
        // what the transparent meshes are sorted by.
        visible_.push_back(Visible{mesh, material, renderer->ReceiveShadows(), model,
                                   glm::dot(centre - lighting.cameraPosition, forward)});
        // Unlit and transparent meshes do not count as receivers, so a view holding only those
        // skips the cost of a shadow map.
        anyShadowReceiver = anyShadowReceiver || (renderer->ReceiveShadows() && material->Lit() &&
                                                  !material->Transparent());
    }
    // Has to run before the target is bound, because it draws into the shadow map. Its result can
    // be ignored: on failure it leaves the lighting as it was.
    if (anyShadowReceiver && lighting.hasLight) {
        RenderShadowMap(camera, aspect, lighting);
    }

    backend_->BindTarget(target);
    backend_->SetViewport(x0, y0, x1 - x0, y1 - y0);
    const CameraClearFlags flags = camera.ClearFlags();
    if (isBase) {
        // Flags other than SolidColor, Sky and Nothing clear the depth alone and keep the colour.
        if (flags != CameraClearFlags::Nothing) {
            const bool colour =
                flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Sky;
            backend_->Clear(colour, camera.ClearColor(), true);
        }
    } else if (flags != CameraClearFlags::Nothing) {
        // Overlay cameras keep the picture under them and only start a fresh depth range.
        backend_->Clear(false, camera.BackgroundColor(), true);
    }
    ++backend_->Stats().camerasRendered;

    // The context points at the local lighting and at passName_, so it is valid only during the
    // callback and must not be kept by a pass.
    RenderPassContext context;
    context.renderer_ = this;
    context.camera_ = &camera;
    context.target_ = target;
    context.viewport_ = Rect(static_cast<float>(x0), static_cast<float>(y0),
                             static_cast<float>(x1 - x0), static_cast<float>(y1 - y0));
    context.lighting_ = &lighting;

    RunPasses(camera, RenderPassEvent::BeforeOpaque, context);

    // Materials that differ only in colour shade alike: their instances carry the colours.
    const auto sameBatch = [this](std::size_t a, std::size_t b) {
        // Has to test the same three things as the opaque sort below, or equal entries would not
        // end up next to each other.
        const Visible& x = visible_[a];
        const Visible& y = visible_[b];
        return x.mesh == y.mesh && x.receiveShadows == y.receiveShadows &&
               SameShading(*x.material, *y.material);
    };
    // Draws each run of equal mesh, shading and shadow flag in order_ as one call.
    const auto drawRuns = [&] {
        // Only neighbours in order_ are joined, so meshes A, A, B become two calls with two
        // instances and one. The order itself is never changed here.
        for (std::size_t begin = 0; begin < order_.size();) {
            std::size_t end = begin + 1;
            while (end < order_.size() && sameBatch(order_[begin], order_[end])) {
                ++end;
            }
            models_.clear();
            colours_.clear();
            // The matrices and colours are filled in step, so index i in both belongs to the same
            // instance.
            for (std::size_t i = begin; i < end; ++i) {
                const Visible& entry = visible_[order_[i]];
                models_.push_back(entry.model);
                colours_.push_back(
                    InstanceColour{entry.material->Color(), entry.material->EmissionColor()});
            }
            // The first entry's material and shadow flag stand for the whole run, which holds
            // because sameBatch has matched all the others to it.
            const Visible& first = visible_[order_[begin]];
            backend_->DrawMeshes(*first.mesh, *first.material, models_, colours_,
                                 first.receiveShadows, lighting);
            begin = end;
        }
    };

    order_.clear();
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        if (!visible_[i].material->Transparent()) {
            order_.push_back(i);
        }
    }
    // Brings entries of one batch together, by mesh, then shading, then shadow flag. std::less is
    // used since plain comparison of unrelated pointers has no guaranteed order. The final
    // comparison by index makes the result fully determined.
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const Visible& x = visible_[a];
        const Visible& y = visible_[b];
        if (x.mesh != y.mesh) {
            return std::less<const Mesh*>()(x.mesh, y.mesh);
        }
        if (!SameShading(*x.material, *y.material)) {
            return ShadingKey(*x.material) < ShadingKey(*y.material);
        }
        if (x.receiveShadows != y.receiveShadows) {
            return x.receiveShadows < y.receiveShadows;
        }
        return a < b;
    });
    // Addresses differ from run to run, and coplanar surfaces (paint on the road) show
    // whichever is drawn first, so the batches go out in the order the scene first lists
    // them: the same frame every run.
    batchRank_.resize(visible_.size());
    // For visible entries A, B, A with B at the lower address, order_ is 1, 0, 2 here. The ranks
    // become 0, 1, 0, and the next sort gives 0, 2, 1: both A first, as in the scene.
    for (std::size_t begin = 0; begin < order_.size();) {
        std::size_t end = begin + 1;
        while (end < order_.size() && sameBatch(order_[begin], order_[end])) {
            ++end;
        }
        // The run is sorted by scene position, so its first entry is its earliest.
        for (std::size_t i = begin; i < end; ++i) {
            batchRank_[order_[i]] = order_[begin];
        }
        begin = end;
    }
    // Ties within a batch go by scene position; std::sort, unlike std::stable_sort, takes no
    // heap buffer every frame.
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        // Ranks are unique to a batch, so sorting by them moves whole batches and keeps each one
        // together for drawRuns.
        return batchRank_[a] != batchRank_[b] ? batchRank_[a] < batchRank_[b] : a < b;
    });
    drawRuns();

    RunPasses(camera, RenderPassEvent::AfterOpaque, context);

    order_.clear();
    // Reuses order_, which is free again once the opaque runs are drawn.
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        if (visible_[i].material->Transparent()) {
            order_.push_back(i);
        }
    }
    // Farthest first, so nearer glass blends over what is behind it.
    // Equal depths keep their scene order.
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const float x = visible_[a].viewDepth;
        const float y = visible_[b].viewDepth;
        return x != y ? x > y : a < b;
    });
    // Equal meshes are joined only where they follow each other in depth, so instancing does not
    // upset the blending order.
    drawRuns();

    RunPasses(camera, RenderPassEvent::AfterTransparent, context);

    // Goes by index and reads the size again each time, because a callback may add or remove draws
    // and move the vector's storage.
    for (std::size_t i = 0; i < overlayDraws_.size(); ++i) {
        // Copies, so a draw that removes itself does not free what it is running.
        const RenderPassCallback callback = overlayDraws_[i].callback;
        // The name is copied for the same reason as the callback, since the context hands out a
        // reference to it.
        passName_.assign(overlayDraws_[i].name);
        context.passName_ = &passName_;
        callback(context);
    }
}

// Fits an orthographic volume around the near part of the camera's view, draws the casters into
// the map and fills the shadow fields of the lighting. A return of false means that nothing was
// drawn and the lighting is untouched.
bool Renderer::RenderShadowMap(const Camera& camera, float aspect, SceneLighting& lighting) {
    const Light* sun = Light::Sun();
    if (!RenderSettings::Shadows() || sun == nullptr || !sun->Shadows() ||
        sun->ShadowStrength() <= 0.0f) {
        return false;
    }
    const float nearPlane = camera.NearClipPlane();
    // The shorter distance wins: a far plane at 1000 with a shadow distance of 60 gives 60, so the
    // map's texels are not spread over the whole view.
    const float farPlane = std::min(camera.FarClipPlane(), RenderSettings::ShadowDistance());
    if (farPlane <= nearPlane) {
        return false;
    }
    // A sphere around the shadowed slice of the view: its size does not change as the camera
    // turns, so shadow edges do not crawl.
    const Matrix4x4 cameraToWorld = camera.CameraToWorldMatrix();
    Vector3 corners[8];
    int n = 0;
    // Finds the four corners of the slice at each of the two distances. An orthographic view has
    // the same height at both; in perspective it grows with distance, so a 60 degree view is about
    // 34.6 units high on either side of the axis at 60 units.
    for (float d : {nearPlane, farPlane}) {
        float halfHeight = camera.OrthographicSize();
        if (!camera.Orthographic()) {
            halfHeight = d * std::tan(camera.FieldOfView() * Mathf::Deg2Rad * 0.5f);
        }
        const float halfWidth = halfHeight * aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                corners[n++] =
                    Vector3(cameraToWorld * Vector4(sx * halfWidth, sy * halfHeight, d, 1.0f));
            }
        }
    }
    Vector3 centre(0.0f);
    for (const Vector3& c : corners) {
        centre += c;
    }
    centre /= 8.0f;
    float radius = 0.0f;
    for (const Vector3& c : corners) {
        radius = std::max(radius, glm::length(c - centre));
    }
    // Rounding up to a whole unit hides tiny float differences between frames, which would
    // otherwise change the texel size.
    radius = std::ceil(radius);

    const int resolution = RenderSettings::ShadowResolution();
    // The inverse of the light's rotation turns world space into light space, where z runs along
    // the light's direction.
    const Matrix4x4 worldToLight =
        glm::mat4_cast(glm::inverse(Quat::LookRotation(sun->Direction())));
    Vector3 centreInLight = Vector3(worldToLight * Vector4(centre, 1.0f));
    // Whole texels only, for the same reason.
    const float texel = 2.0f * radius / static_cast<float>(resolution);
    // For a radius of 64 and 2048 texels, one texel is 0.0625 units, so an x of 10.1 becomes 161
    // texels, or 10.0625. As the camera moves, the map then shifts by whole texels. Depth needs no
    // snapping because it does not move the texel grid.
    centreInLight.x = std::floor(centreInLight.x / texel) * texel;
    centreInLight.y = std::floor(centreInLight.y / texel) * texel;
    const Matrix4x4 view = glm::translate(Matrix4x4(1.0f), -centreInLight) * worldToLight;
    // The volume is stretched towards the sun only. With a radius of 64 it runs from -124 to 64, a
    // depth of 188 units.
    const float depthNear = -radius - kShadowCasterReach;
    const float depthFar = radius;
    // Uses the -1 to 1 depth range that Frustum expects for its near plane.
    const Matrix4x4 projection =
        glm::orthoLH_NO(-radius, radius, -radius, radius, depthNear, depthFar);
    const Matrix4x4 lightViewProjection = projection * view;

    // Casters are tested against the light's volume, not the camera's, so objects outside the
    // picture can still throw shadows into it.
    const Frustum volume(lightViewProjection);
    order_.clear();
    // Casters go after the camera's visible list, so one buffer serves both.
    const std::size_t firstCaster = visible_.size();
    for (MeshRenderer* renderer : MeshRenderer::AllEnabled()) {
        const Mesh* mesh = renderer->SharedMesh();
        const Material* material = renderer->SharedMaterial();
        // A renderer without a material is drawn with the default one elsewhere, so here it counts
        // as opaque and casts.
        if (mesh == nullptr || mesh->TriangleCount() == 0 || !renderer->CastShadows() ||
            !renderer->IsActiveAndEnabled() || (material != nullptr && material->Transparent()) ||
            !InMask(camera.CullingMask(), renderer->GetGameObject().Layer())) {
            continue;
        }
        const Matrix4x4& model = renderer->GetTransform().LocalToWorldMatrix();
        const Vector3 c = Vector3(model * Vector4(mesh->BoundsCenter(), 1.0f));
        const float r = glm::length(mesh->BoundsExtents()) * MaxAxisScale(model);
        if (volume.IntersectsSphere(c, r)) {
            // The size before the append is the index of the entry added on the next line, so
            // these two lines must stay in this order.
            order_.push_back(visible_.size());
            visible_.push_back(Visible{mesh, material, false, model, 0.0f});
        }
    }
    if (order_.empty()) {
        // Even with nothing to draw the list is cut back to the camera's own entries.
        visible_.resize(firstCaster);
        return false;
    }
    // Sorting by mesh alone is enough, because the shadow draw takes no material. The order among
    // casters does not matter, as the map only keeps depth.
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return std::less<const Mesh*>()(visible_[a].mesh, visible_[b].mesh);
    });
    backend_->BeginShadowMap(resolution);
    for (std::size_t begin = 0; begin < order_.size();) {
        std::size_t end = begin + 1;
        while (end < order_.size() && visible_[order_[end]].mesh == visible_[order_[begin]].mesh) {
            ++end;
        }
        models_.clear();
        for (std::size_t i = begin; i < end; ++i) {
            models_.push_back(visible_[order_[i]].model);
        }
        backend_->DrawShadowCasters(*visible_[order_[begin]].mesh, models_, lightViewProjection);
        begin = end;
    }
    backend_->EndShadowMap();
    // The casters must be gone before RenderCamera goes on, since it draws every entry left in
    // visible_.
    visible_.resize(firstCaster);

    // Set only after the map is finished, so the lighting never announces a map that was not
    // drawn.
    lighting.shadows = true;
    lighting.shadowViewProjection = lightViewProjection;
    // Turns the bias from world units into a fraction of the map's depth range: 0.094 units over a
    // range of 188 becomes 0.0005.
    lighting.shadowBias = sun->ShadowBias() / (depthFar - depthNear);
    lighting.shadowStrength = sun->ShadowStrength();
    lighting.softShadows = RenderSettings::SoftShadows();
    lighting.shadowResolution = resolution;
    return true;
}

void Renderer::RunPasses(Camera& camera, RenderPassEvent event, RenderPassContext& context) {
    // The list is read afresh through the camera on each step, since a callback may change it
    // while this loop runs.
    for (std::size_t i = 0; i < camera.RenderPasses().size(); ++i) {
        if (camera.RenderPasses()[i].event != event) {
            continue;
        }
        // Copies, so a pass that removes itself does not free what it is running.
        const RenderPassCallback callback = camera.RenderPasses()[i].callback;
        passName_.assign(camera.RenderPasses()[i].name);
        context.passName_ = &passName_;
        callback(context);
    }
}

PixelBuffer Renderer::ReadPixels(const RenderTexture* source) {
    return backend_->ReadPixels(source);
}

void Renderer::SaveScreenshot(const std::string& path) {
    const PixelBuffer pixels = ReadPixels(nullptr);
    // Checked before writing, so a renderer without pixels reports the reason and leaves no file
    // behind.
    if (pixels.Empty()) {
        throw std::runtime_error("no frame to save as '" + path + "': the " +
                                 backend_->Description() + " renderer draws nothing");
    }
    pixels.SavePng(path);
}

}  // namespace engine
