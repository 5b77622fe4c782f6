#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/math/Quat.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine::testing {

// The one window (and GL context) of the test process. ctest runs every test in a process of
// its own, so a test that needs another screen size simply gets a window of that size.
inline std::unique_ptr<Window>& SharedWindow() {
    static std::unique_ptr<Window> window;
    return window;
}

inline Window& WindowOfSize(int width, int height) {
    std::unique_ptr<Window>& window = SharedWindow();
    if (window == nullptr || window->DrawableWidth() != width ||
        window->DrawableHeight() != height) {
        window.reset();
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.highDpi = false;
        options.vsync = false;
        window = Window::Open(options);
    }
    Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
    return *window;
}

// Closes the window before the process ends, while SDL is still there to do it.
class WindowEnvironment : public ::testing::Environment {
public:
    void TearDown() override { SharedWindow().reset(); }
};

inline ::testing::AssertionResult ColourNear(const Rgba8& actual, const Rgba8& expected,
                                             int tolerance = 3) {
    const auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure()
               << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << ") is not within " << tolerance << " of (" << int(expected.r) << ", "
               << int(expected.g) << ", " << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

inline int Brightness(const Rgba8& c) {
    return c.r + c.g + c.b;
}

// A GL renderer on the shared window, a clean world and default settings for every test.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { UseScreen(540, 960); }

    void TearDown() override {
        World::Instance().Reset();
        renderer_.reset();
        RenderSettings::Reset();
        Screen::Reset();
    }

    void UseScreen(int width, int height) {
        renderer_.reset();
        WindowOfSize(width, height);
        renderer_ = Renderer::CreateGl();
    }

    Renderer& GetRenderer() { return *renderer_; }

    // Draws a frame and reads the screen back.
    PixelBuffer Frame() {
        renderer_->Render();
        return renderer_->ReadPixels();
    }

    // The pixel where a world point lands, rows counted from the top like PixelBuffer.
    static Rgba8 PixelAt(const PixelBuffer& frame, const Camera& camera, const Vector3& world) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        return frame.At(static_cast<int>(screen.x), frame.height - 1 - static_cast<int>(screen.y));
    }

    Camera* AddCamera(const Vector3& position, const Vector3& lookAt,
                      const Color& background = Color::Black()) {
        GameObject* object = GameObject::Create("Camera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().LookAt(lookAt);
        Camera* camera = object->AddComponent<Camera>();
        camera->SetBackgroundColor(background);
        return camera;
    }

    MeshRenderer* AddRenderer(Mesh& mesh, Material& material, const Vector3& position,
                              const Vector3& scale = Vector3(1.0f), int layer = 0) {
        GameObject* object = GameObject::Create(mesh.Name());
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(scale);
        return object->AddComponent<MeshRenderer>(&mesh, &material);
    }

    Light* AddSun(const Quaternion& rotation, float intensity = 1.0f) {
        GameObject* object = GameObject::Create("Sun");
        object->GetTransform().SetRotation(rotation);
        Light* light = object->AddComponent<Light>();
        light->SetColor(Color::White());
        light->SetIntensity(intensity);
        return light;
    }

    static Material Unlit(const Color& color) {
        Material material("Unlit", color);
        material.SetLit(false);
        return material;
    }

    std::unique_ptr<Mesh> box_ = Primitives::Box();

private:
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace engine::testing
