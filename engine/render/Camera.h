#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderPass.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags {
    SolidColor,  // colour and depth
    Depth,       // depth only
    Nothing,
    Sky,  // RenderSettings::SkyColor() and depth, so a scene sets the colour for its cameras
};

// A base camera draws into its target on its own; an overlay camera draws only as part of a
// base camera's stack, on top of what the base camera drew, never clearing its colour.
enum class CameraRenderType { Base, Overlay };

// Looks along its transform's +Z with +Y up and +X to the right of the picture (left-handed,
// like the world). Viewport space is (0, 0) at the bottom-left and (1, 1) at the top-right of
// the camera's rectangle, z the distance in front of the camera along its forward axis;
// screen space is the same in pixels of the camera's target (the screen, or its target
// texture), origin at the bottom-left. All of the maths depends only on the camera's
// settings, its transform and the target size, so it works headless too.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Cameras that are enabled on active objects, in the order they were enabled.
    static const std::vector<Camera*>& AllEnabled();

    // Vertical field of view in degrees, clamped to [0.01, 179].
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // Near is kept at least 0.001 and far beyond near.
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance);
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the height of the view in world units, when orthographic.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    // The part of the target the camera draws in, in fractions of the target (0..1); values
    // are clipped to the target.
    const engine::Rect& Rect() const { return rect_; }
    void SetRect(const engine::Rect& rect);
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    const engine::Color& BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const engine::Color& color) { backgroundColor_ = color; }
    // The colour a clear fills with: the sky's for CameraClearFlags::Sky, else the background.
    const engine::Color& ClearColor() const;
    // nullptr draws to the screen. Not owned.
    RenderTexture* TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }
    // Base cameras draw in increasing depth (cameras with a target texture before those that
    // draw to the screen, so a screen camera can use a texture drawn in the same frame).
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Bit (1 << layer) set: objects of that layer are drawn by this camera.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

    CameraRenderType RenderType() const { return renderType_; }
    void SetRenderType(CameraRenderType type) { renderType_ = type; }
    // Overlay cameras a base camera draws after itself, in order. Not owned; a destroyed
    // camera leaves every stack it was in.
    const std::vector<Camera*>& CameraStack() const { return cameraStack_; }
    void SetCameraStack(std::vector<Camera*> stack);
    void AddToCameraStack(Camera* camera);
    void RemoveFromCameraStack(Camera* camera);
    void ClearCameraStack() { cameraStack_.clear(); }

    // A pass of the same name is replaced.
    void AddRenderPass(std::string name, RenderPassEvent event, RenderPassCallback callback);
    bool RemoveRenderPass(std::string_view name);
    bool HasRenderPass(std::string_view name) const;
    const std::vector<CameraRenderPass>& RenderPasses() const { return renderPasses_; }

    // Size of the whole target in pixels: the target texture's, else the screen's.
    int TargetWidth() const;
    int TargetHeight() const;
    // The camera's rectangle in target pixels.
    engine::Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height of the pixel rectangle (1 when it is empty).
    float Aspect() const;

    // Rigid (scale ignored) world-to-view transform; view space looks along +Z.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    // View to clip space, left-handed, depth -1..1 (what the GL backend uses).
    Matrix4x4 ProjectionMatrix() const;
    // The same for a given width-over-height, for an overlay camera drawing into its base
    // camera's target.
    Matrix4x4 ProjectionMatrix(float aspect) const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the point (z is ignored), direction unit length.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<Camera*>& Enabled();
    // Every camera in existence, enabled or not, so a dying camera can leave every stack.
    static std::vector<Camera*>& Living();

    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    engine::Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    engine::Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    RenderTexture* targetTexture_ = nullptr;
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    CameraRenderType renderType_ = CameraRenderType::Base;
    std::vector<Camera*> cameraStack_;
    std::vector<CameraRenderPass> renderPasses_;
};

}  // namespace engine
