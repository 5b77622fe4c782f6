/*
 * Holds a camera's settings and converts points between world, viewport and screen space with
 * them. Conversions are chained: world goes to view space through the transform, then to viewport
 * fractions, then to pixels through PixelRect(), and the reverse methods undo those steps.
 * Matrices and rectangles are computed on request, so a changed transform, target or setting shows
 * up in the next call. Two static lists are shared by all cameras: one follows OnEnable and
 * OnDisable, the other spans construction to destruction and lets a dying camera be taken out of
 * other cameras' stacks.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Keeps the perspective divide finite for points in the camera's own plane.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    if (std::abs(z) >= kTiny) {
        return z;
    }
    // Keeps the sign, so a point just behind the camera stays behind: -1e-9 becomes -1e-7, while
    // exactly 0 becomes +1e-7.
    return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

std::vector<Camera*>& Camera::Enabled() {
    // Built on the first call, so the list exists however early a camera registers itself.
    static std::vector<Camera*> cameras;
    return cameras;
}

std::vector<Camera*>& Camera::Living() {
    static std::vector<Camera*> cameras;
    return cameras;
}

const std::vector<Camera*>& Camera::AllEnabled() {
    return Enabled();
}

Camera::Camera() {
    Living().push_back(this);
}

// Leaves the living list first, so the loop visits just the other cameras. Their stacks hold raw
// pointers, which would dangle if this one stayed in them. The enabled list is cleaned here too;
// removing a camera that is not in it does nothing.
Camera::~Camera() {
    std::vector<Camera*>& living = Living();
    living.erase(std::remove(living.begin(), living.end(), this), living.end());
    for (Camera* other : living) {
        other->RemoveFromCameraStack(this);
    }
    std::vector<Camera*>& enabled = Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

const Color& Camera::ClearColor() const {
    return clearFlags_ == CameraClearFlags::Sky ? RenderSettings::SkyColor() : backgroundColor_;
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    std::vector<Camera*>& enabled = Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

void Camera::SetFieldOfView(float degrees) {
    // The limits keep tan(fov / 2) above zero and finite; it is a divisor in WorldToViewportPoint
    // and would blow up at 180 degrees.
    fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
    nearClipPlane_ = std::max(0.001f, distance);
    // Near wins over far: with far at 3, setting near to 5 pushes far out to 5.001, so the depth
    // range never becomes empty or inverted.
    farClipPlane_ = std::max(farClipPlane_, nearClipPlane_ + 0.001f);
}

void Camera::SetFarClipPlane(float distance) {
    // Here near stays put and far gives way: with near at 0.3, asking for 0.1 yields 0.301.
    farClipPlane_ = std::max(distance, nearClipPlane_ + 0.001f);
}

void Camera::SetRect(const engine::Rect& rect) {
    const float xMin = std::clamp(rect.XMin(), 0.0f, 1.0f);
    const float yMin = std::clamp(rect.YMin(), 0.0f, 1.0f);
    // Clamping the maximum from xMin upwards prevents a negative width. A span of 0.8 to 1.5
    // becomes 0.8 to 1, and one of 1.2 to 1.5 collapses to zero width at 1.
    const float xMax = std::clamp(rect.XMax(), xMin, 1.0f);
    const float yMax = std::clamp(rect.YMax(), yMin, 1.0f);
    rect_ = engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void Camera::SetCameraStack(std::vector<Camera*> stack) {
    // Null entries and the camera itself are dropped; the order of the rest is kept.
    stack.erase(std::remove_if(stack.begin(), stack.end(),
                               [this](Camera* c) { return c == nullptr || c == this; }),
                stack.end());
    cameraStack_ = std::move(stack);
}

void Camera::AddToCameraStack(Camera* camera) {
    // Null, this camera and a camera already stacked are ignored silently, so repeated calls leave
    // the first position unchanged.
    if (camera == nullptr || camera == this ||
        std::find(cameraStack_.begin(), cameraStack_.end(), camera) != cameraStack_.end()) {
        return;
    }
    cameraStack_.push_back(camera);
}

void Camera::RemoveFromCameraStack(Camera* camera) {
    cameraStack_.erase(std::remove(cameraStack_.begin(), cameraStack_.end(), camera),
                       cameraStack_.end());
}

void Camera::AddRenderPass(std::string name, RenderPassEvent event, RenderPassCallback callback) {
    for (CameraRenderPass& pass : renderPasses_) {
        if (pass.name == name) {
            // Replacing in place keeps the pass's position among the others, even when its event
            // changes.
            pass.event = event;
            pass.callback = std::move(callback);
            return;
        }
    }
    renderPasses_.push_back(CameraRenderPass{std::move(name), event, std::move(callback)});
}

bool Camera::RemoveRenderPass(std::string_view name) {
    // AddRenderPass keeps names unique, so erasing the first match is enough.
    const auto it = std::find_if(renderPasses_.begin(), renderPasses_.end(),
                                 [name](const CameraRenderPass& p) { return p.name == name; });
    if (it == renderPasses_.end()) {
        return false;
    }
    renderPasses_.erase(it);
    return true;
}

bool Camera::HasRenderPass(std::string_view name) const {
    return std::any_of(renderPasses_.begin(), renderPasses_.end(),
                       [name](const CameraRenderPass& p) { return p.name == name; });
}

int Camera::TargetWidth() const {
    return targetTexture_ != nullptr ? targetTexture_->Width() : Screen::Width();
}

int Camera::TargetHeight() const {
    return targetTexture_ != nullptr ? targetTexture_->Height() : Screen::Height();
}

// Scales the fractional rectangle by the current target size. On a 1920x1080 target, a rectangle
// at x 0.5 with width 0.5 and full height gives x 960, width 960 and height 1080.
engine::Rect Camera::PixelRect() const {
    const float w = static_cast<float>(TargetWidth());
    const float h = static_cast<float>(TargetHeight());
    return engine::Rect(rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h);
}

int Camera::PixelWidth() const {
    // Rounds to the nearest pixel, since the scaled width may be fractional: 0.3 of 1001 is 300.3
    // and gives 300.
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
    const engine::Rect pixels = PixelRect();
    // An empty rectangle or a target of zero size would otherwise divide by zero here, and pass
    // the result on to the projection.
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
        return 1.0f;
    }
    return pixels.width / pixels.height;
}

Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    // The rightmost factor applies first: a point is rotated about the camera's origin, then moved
    // to its position.
    return glm::translate(Matrix4x4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The exact reverse of CameraToWorldMatrix: move the camera to the origin first, then undo its
    // rotation. Swapping the factors would rotate about the wrong point.
    return glm::mat4_cast(glm::inverse(t.Rotation())) *
           glm::translate(Matrix4x4(1.0f), -t.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic_) {
        const float halfHeight = orthographicSize_;
        // The size fixes the height and the aspect sets the width: size 5 at aspect 2 shows 20
        // units across and 10 up.
        const float halfWidth = halfHeight * aspect;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane_,
                               farClipPlane_);
    }
    return glm::perspectiveLH_NO(fieldOfView_ * Mathf::Deg2Rad, aspect, nearClipPlane_,
                                 farClipPlane_);
}

// Projects by hand instead of through ProjectionMatrix, so z comes back as distance along the
// forward axis and the clip planes play no part. With a 90 degree field of view and aspect 1, view
// point (2, 0, 4) gives ndc.x = 2 / (4 * 1) = 0.5 and viewport (0.75, 0.5, 4).
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = Vector3(WorldToCameraMatrix() * Vector4(world, 1.0f));
    Vector2 ndc;
    if (orthographic_) {
        ndc = Vector2(view.x / (orthographicSize_ * Aspect()), view.y / orthographicSize_);
    } else {
        const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        const float z = SafeDepth(view.z);
        ndc = Vector2(view.x / (z * tanHalf * Aspect()), view.y / (z * tanHalf));
    }
    // The original depth is returned, not the SafeDepth value, so a negative z still tells the
    // caller that the point is behind the camera.
    return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z);
}

// Inverts WorldToViewportPoint, reading z as the distance in front of the camera. Viewport (0.75,
// 0.5, 4) at 90 degrees and aspect 1 gives view x = 0.5 * 4 * 1 = 2. In perspective, z = 0 maps
// every viewport point to the camera's position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    Vector3 view;
    if (orthographic_) {
        view = Vector3(ndc.x * orthographicSize_ * Aspect(), ndc.y * orthographicSize_, viewport.z);
    } else {
        const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        view = Vector3(ndc.x * viewport.z * tanHalf * Aspect(), ndc.y * viewport.z * tanHalf,
                       viewport.z);
    }
    return Vector3(CameraToWorldMatrix() * Vector4(view, 1.0f));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const engine::Rect pixels = PixelRect();
    return Vector3(pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height,
                   viewport.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const engine::Rect pixels = PixelRect();
    // An empty rectangle divides by 1 instead of 0, so the result stays finite.
    const float w = pixels.width > 0.0f ? pixels.width : 1.0f;
    const float h = pixels.height > 0.0f ? pixels.height : 1.0f;
    return Vector3((screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The incoming z is replaced by the near distance, so the ray starts where the visible volume
    // does.
    const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane_));
    if (orthographic_) {
        // Orthographic rays are parallel; perspective ones fan out from the camera's position
        // through the near-plane point.
        return Ray(onNear, GetTransform().Forward());
    }
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
