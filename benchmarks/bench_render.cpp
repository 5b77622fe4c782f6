// Frame cost of the GL renderer on a road scene like the game's: 300 boxes (cars, lane
// dashes, roadside blocks) on a ground plane, with fog and the sun's shadow map, drawn to a
// 540x960 window through SDL's offscreen driver when there is no display. With effects on,
// five exhaust and spark emitters keep about 500 particles alive and a game screen's canvas
// (a dozen images, a few texts) is drawn over it.
//
// BM_QualityLevel draws the same frame (with effects) through the game's main and UI cameras
// at each quality level of the shipped settings ("Setting/QualitySetting.asset"), on the same
// 540x960 window: level 0 straight to the screen with HDR and shadows, level 1 straight to the
// screen without HDR (a 720-wide texture would be larger than the window's 540), levels 2 and
// 3 into 480x853 and 320x569 textures without shadows, stretched under the full-resolution UI.
// It reports frames per second and draw calls per level.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ReadContext.h"
#include "engine/assets/Record.h"
#include "engine/core/Screen.h"
#include "engine/math/Quat.h"
#include "engine/math/Rect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/GameMainCamera.h"
#include "game/camera/UICamera.h"
#include "game/data/QualitySetting.h"
#include "game/data/SettingUtility.h"
#include "game/kernel/SystemEntry.h"
#include "game/quality/QualitySystem.h"

namespace {

using engine::Color;
using engine::Vector3;

// Meshes and materials the scene's renderers point at; they outlive the objects.
struct RoadAssets {
    std::unique_ptr<engine::Mesh> ground = engine::Primitives::Plane(400.0f, 600.0f);
    std::unique_ptr<engine::Mesh> box = engine::Primitives::Box();
    std::unique_ptr<engine::Mesh> car =
        engine::Primitives::RoundedBox(Vector3(1.8f, 1.2f, 4.0f), 0.3f, 3);
    engine::Material grass{"Grass", Color(0.32f, 0.52f, 0.28f, 1.0f)};
    engine::Material asphalt{"Asphalt", Color(0.25f, 0.25f, 0.28f, 1.0f)};
    engine::Material paint{"Paint", Color(0.95f, 0.95f, 0.9f, 1.0f)};
    engine::Material walls[3] = {engine::Material{"WallA", Color(0.8f, 0.7f, 0.55f, 1.0f)},
                                 engine::Material{"WallB", Color(0.6f, 0.62f, 0.7f, 1.0f)},
                                 engine::Material{"WallC", Color(0.75f, 0.45f, 0.35f, 1.0f)}};
    engine::Material paints[5] = {engine::Material{"CarRed", Color(0.85f, 0.1f, 0.1f, 1.0f)},
                                  engine::Material{"CarBlue", Color(0.1f, 0.3f, 0.85f, 1.0f)},
                                  engine::Material{"CarYellow", Color(0.95f, 0.8f, 0.1f, 1.0f)},
                                  engine::Material{"CarWhite", Color(0.9f, 0.9f, 0.9f, 1.0f)},
                                  engine::Material{"CarBlack", Color(0.12f, 0.12f, 0.14f, 1.0f)}};
};

// Creates one scene object per call, named after its mesh, so many objects share a name. The
// renderer component receives the addresses of the mesh and material, so both must stay alive
// until the World is reset.
void Place(engine::Mesh& mesh, engine::Material& material, const Vector3& position,
           const Vector3& scale) {
    engine::GameObject* object = engine::GameObject::Create(mesh.Name());
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    object->AddComponent<engine::MeshRenderer>(&mesh, &material);
}

// 1 ground plane, 1 road surface and 300 boxes: 100 lane dashes, 120 roadside blocks and
// 80 cars on four lanes, stretching 300 units ahead of the camera into the fog.
engine::Camera* BuildRoadScene(RoadAssets& a) {
    // Fog, shadows and the other render settings are global rather than part of the World. Each
    // benchmark therefore calls RenderSettings::Reset at its end, so that one run does not carry
    // its settings into the next.
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogColor(Color(0.72f, 0.8f, 0.88f, 1.0f));
    engine::RenderSettings::SetFogStartDistance(40.0f);
    engine::RenderSettings::SetFogEndDistance(220.0f);
    // This is only a starting value. BM_RoadScene sets shadows again from its argument and
    // BM_QualityLevel applies its level, and both do so after this function returns, because an
    // earlier choice would be overwritten here.
    engine::RenderSettings::SetShadows(true);

    engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
    cameraObject->GetTransform().SetPosition(Vector3(0.0f, 7.0f, -12.0f));
    // The view drops 7 units over 26 units of depth, which tilts it about 15 degrees downwards
    // along the road.
    cameraObject->GetTransform().LookAt(Vector3(0.0f, 0.0f, 14.0f));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The background has the same colour as the fog, so distant boxes fade into it without a
    // visible edge. The far plane at 400 lies well beyond the fog's end at 220.
    camera->SetBackgroundColor(Color(0.72f, 0.8f, 0.88f, 1.0f));
    camera->SetFarClipPlane(400.0f);

    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->GetTransform().SetRotation(engine::Quat::Euler(50.0f, -35.0f, 0.0f));
    sun->AddComponent<engine::Light>();

    Place(*a.ground, a.grass, Vector3(0.0f, -0.01f, 250.0f), Vector3(1.0f));
    // The box is 0.1 thick and centred at -0.05, so its top lies at height 0. The ground plane
    // sits 0.01 lower, which keeps the two surfaces from fighting for the same depth.
    Place(*a.box, a.asphalt, Vector3(0.0f, -0.05f, 150.0f), Vector3(14.0f, 0.1f, 340.0f));
    for (int i = 0; i < 100; ++i) {
        // The remainder picks one of three lines at x = -3.5, 0 or 3.5, and the integer division i
        // / 3 picks the row, 9 units apart. For i = 4 that gives x = 0 and z = -1; the last dash,
        // i = 99, lands at z = 287.
        const float lane = -3.5f + 3.5f * static_cast<float>(i % 3);
        Place(*a.box, a.paint, Vector3(lane, 0.0f, -10.0f + 9.0f * static_cast<float>(i / 3)),
              Vector3(0.15f, 0.02f, 3.0f));
    }
    for (int i = 0; i < 120; ++i) {
        // Even indices go to the left side and odd ones to the right, so i / 2 numbers the pairs
        // along the road, 5 units apart, up to z = 290 for the last pair.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Heights vary from 3 to 13 without a random generator, so each run draws the same scene:
        // i = 1 gives 3 + 7 = 10, and i = 2 gives 3 + 14 % 11 = 6.
        const float height = 3.0f + static_cast<float>((i * 7) % 11);
        const float z = -5.0f + 5.0f * static_cast<float>(i / 2);
        // Half the height as the y position stands the block on height 0. The centres lie 11 to 14
        // units from the middle and the blocks are 4 wide, so the nearest faces are at 9, clear of
        // the road's edge at 7.
        Place(*a.box, a.walls[i % 3],
              Vector3(side * (11.0f + static_cast<float>(i % 4)), height * 0.5f, z),
              Vector3(4.0f, height, 4.0f));
    }
    for (int i = 0; i < 80; ++i) {
        // Consecutive cars take the lanes -5.25, -1.75, 1.75 and 5.25 in turn. Cars in the same
        // lane are four indices apart, so they are about 14.8 units from each other, shifted
        // slightly by the remainder in z, and the 4-unit bodies never overlap.
        const float lane = -5.25f + 3.5f * static_cast<float>(i % 4);
        const float z = 2.0f + 3.7f * static_cast<float>(i) + static_cast<float>((i * 5) % 3);
        // Stepping by 3 modulo 5 visits all five paints, in the order 0, 3, 1, 4, 2, so
        // neighbouring cars differ in material.
        Place(*a.car, a.paints[(i * 3) % 5], Vector3(lane, 0.6f, z), Vector3(1.0f));
    }
    return camera;
}

constexpr int kEmitters = 5;
// A fixed simulation step keeps the particle work the same per frame, however long a measured
// frame really takes.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Rate times lifetime is 100 live particles per emitter once warmed up.
std::vector<engine::ParticleSystem*> BuildEmitters() {
    // The returned pointers refer to components of scene objects. They are for stepping and
    // counting only, and must not be used after the World is reset.
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < kEmitters; ++i) {
        engine::ParticleSystemSettings settings;
        settings.main.startLifetime = 2.0f;
        settings.main.startSpeed = engine::MinMaxFloat(1.0f, 3.0f);
        settings.main.startSize = engine::MinMaxFloat(0.3f, 0.9f);
        settings.main.startColor =
            engine::MinMaxColor{Color(0.9f, 0.9f, 0.9f, 0.6f), Color(1.0f, 0.6f, 0.2f, 0.9f)};
        settings.main.gravityModifier = -0.1f;
        settings.main.simulationSpace = engine::ParticleSimulationSpace::World;
        // Five emitters at 50 particles per second, each living 2 seconds, give the scene its
        // total of about 500.
        settings.emission.rateOverTime = 50.0f;
        settings.renderer.sortingOrder = i;
        engine::GameObject* object = engine::GameObject::Create("Exhaust");
        // The emitters run diagonally across the lanes close to the camera, from x = -5.25, z = 2
        // to x = 5.15, z = 26.
        object->GetTransform().SetPosition(Vector3(-5.25f + 2.6f * static_cast<float>(i), 0.4f,
                                                   2.0f + 6.0f * static_cast<float>(i)));
        systems.push_back(object->AddComponent<engine::ParticleSystem>(settings));
        // Three seconds is longer than the 2-second lifetime, so births and deaths already balance
        // before the first timed frame. Without this step the early frames would draw fewer
        // particles than the later ones.
        systems.back()->Simulate(3.0f);
    }
    return systems;
}

// Lays out a child by a plain rectangle. With both anchors and the pivot at zero, the anchored
// position is the offset from the parent's corner and the size delta is the size itself, so the
// area's numbers can be used unchanged.
engine::RectTransform& Place(engine::GameObject& parent, engine::GameObject& child,
                             const engine::Rect& area) {
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    engine::RectTransform& rect = engine::RectTransform::GetOrAdd(child);
    rect.SetAnchorMin(engine::Vector2(0.0f));
    rect.SetAnchorMax(engine::Vector2(0.0f));
    rect.SetPivot(engine::Vector2(0.0f));
    rect.SetAnchoredPosition(area.Position());
    rect.SetSizeDelta(area.Size());
    return rect;
}

// A game screen's overlay: top bar, score and coin panels, a row of power-up icons, pause
// and boost buttons, with their labels.
void BuildCanvas() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The rectangles are written for the 540x960 window, with y growing upwards: the top bar
    // starts at 880 and is 80 high, so it ends exactly at 960.
    const engine::Rect images[] = {
        {0, 880, 540, 80}, {20, 890, 160, 60}, {360, 890, 160, 60}, {200, 895, 50, 50},
        {20, 20, 90, 90},  {430, 20, 90, 90},  {130, 30, 60, 60},   {200, 30, 60, 60},
        {270, 30, 60, 60}, {340, 30, 60, 60},  {150, 400, 240, 60}, {480, 820, 40, 40},
    };
    int index = 0;
    for (const engine::Rect& area : images) {
        engine::GameObject* object = engine::GameObject::Create("Image");
        Place(*canvas, *object, area);
        auto* image = object->AddComponent<engine::Image>();
        // Red climbs from 0.3 to 0.85 over the twelve images while blue falls from 0.7 to 0.15.
        // The alpha of 0.8 makes each image blend with what lies under it.
        const float shade = 0.3f + 0.05f * static_cast<float>(index++);
        image->SetColor(Color(shade, 0.4f, 1.0f - shade, 0.8f));
    }
    // The first three areas repeat those of the score panel, the coin panel and the boost button,
    // so the centred labels sit in the middle of them. A panel that moves needs its text moved
    // too. The distance text has no image and sits just below the top bar.
    const struct {
        engine::Rect area;
        const char* value;
        int size;
    } texts[] = {
        {{20, 890, 160, 60}, "12345", 40},
        {{360, 890, 160, 60}, "x 87", 40},
        {{150, 400, 240, 60}, "BOOST", 48},
        {{20, 840, 200, 40}, "1.24 km", 28},
    };
    for (const auto& t : texts) {
        engine::GameObject* object = engine::GameObject::Create("Text");
        Place(*canvas, *object, t.area);
        auto* text = object->AddComponent<engine::Text>();
        text->SetText(t.value);
        text->SetFontSize(t.size);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
    }
}

// The library may call this function several times per argument set while it settles on an
// iteration count, so each call builds everything from nothing and tears it down again.
void BM_RoadScene(benchmark::State& state) {
    // The video driver has to be chosen before the window is opened.
    engine::Window::PrepareVideoDriver();
    engine::WindowOptions options;
    // With vsync on, SwapBuffers could wait for the display and the result would show its refresh
    // rate instead of the renderer's cost.
    options.vsync = false;
    options.highDpi = false;
    auto window = engine::Window::Open(options);
    {
        // The renderer, the installed parts and the assets live in this inner block so that they
        // are destroyed while the window is still open.
        auto renderer = engine::Renderer::CreateGl();
        // Particles first, so the canvas covers them.
        auto particles = engine::ParticleRenderer::Install(*renderer);
        auto ui = engine::UiRenderer::Install(*renderer);
        RoadAssets assets;
        BuildRoadScene(assets);
        engine::RenderSettings::SetShadows(state.range(0) != 0);
        const bool effects = state.range(1) != 0;
        // Stays empty without effects, so the stepping loop does nothing and the particle counter
        // reports 0.
        std::vector<engine::ParticleSystem*> emitters;
        if (effects) {
            emitters = BuildEmitters();
            BuildCanvas();
        }
        // One frame outside the timing: uploads and shader warm-up.
        renderer->Render();
        // Waits for the warm-up frame to complete, so its remaining work is not charged to the
        // first timed iteration.
        glFinish();
        for (auto _ : state) {
            for (engine::ParticleSystem* emitter : emitters) {
                emitter->Simulate(kFrameSeconds, true, false);
            }
            renderer->Render();
            window->SwapBuffers();
            // GL calls may return before the drawing is done. Waiting here makes each iteration
            // cover the finished frame and not just the submission of its commands.
            glFinish();
        }
        const engine::RenderStats& stats = renderer->Stats();
        // A rate counter is divided by the measured time, so 300 iterations in 2 seconds report
        // 150 fps.
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = stats.drawCalls;
        state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["renderers"] = stats.renderersDrawn;
        int live = 0;
        // The emitters belong to the World, so they are counted before it is reset below.
        for (const engine::ParticleSystem* emitter : emitters) {
            live += emitter->ParticleCount();
        }
        state.counters["particles"] = live;
        state.counters["particleDrawCalls"] = particles->DrawCalls();
        state.counters["uiDrawCalls"] = ui->DrawCalls();
        // The UI and particle renderers go before the renderer they were installed on, and after
        // their draw calls have been read. The World is reset while the assets still exist,
        // because its mesh renderers point at them.
        ui.reset();
        particles.reset();
        engine::World::Instance().Reset();
        game::SettingUtility::SetQualitySetting(nullptr);
    }
    engine::RenderSettings::Reset();
    engine::Screen::Reset();
}
// The four argument pairs cover each combination of shadows and effects, so the cost of either can
// be read as a difference between two rows. Real time is used because CPU time can miss the time
// spent waiting for the GPU.
BENCHMARK(BM_RoadScene)
    ->ArgNames({"shadows", "effects"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The quality levels the game ships with, read from its settings file.
game::QualitySetting ShippedQualitySetting() {
    // The path is built from a source root fixed at compile time, so the benchmark can be started
    // from any directory but needs the source tree in place.
    const std::string path =
        std::string(LANECHASE_SOURCE_ROOT) + "/assets/Game/Setting/QualitySetting.asset";
    std::ifstream in(path);
    const engine::Json asset = engine::Json::parse(in);
    game::QualitySetting setting;
    engine::ReadContext ctx(path, engine::ReadMode::Strict);
    // Only the part of the asset under its data key is read into the record.
    engine::ReadRecord(asset.at("data"), setting, ctx);
    return setting;
}

void BM_QualityLevel(benchmark::State& state) {
    engine::Window::PrepareVideoDriver();
    engine::WindowOptions options;
    options.vsync = false;
    options.highDpi = false;
    auto window = engine::Window::Open(options);
    {
        auto renderer = engine::Renderer::CreateGl();
        auto particles = engine::ParticleRenderer::Install(*renderer);
        auto ui = engine::UiRenderer::Install(*renderer);
        RoadAssets assets;
        // The UI camera comes first: the main camera stacks it when it is enabled.
        engine::GameObject* uiObject = engine::GameObject::Create("UICamera");
        auto* uiCamera = uiObject->AddComponent<engine::Camera>();
        // An empty culling mask leaves this camera no scene layer, so the road is not drawn a
        // second time under the UI.
        uiCamera->SetCullingMask(0);
        uiCamera->SetBackgroundColor(Color::Black());
        uiCamera->SetDepth(1.0f);
        uiObject->AddComponent<game::UICamera>();
        engine::GameObject::Create("Spine")->AddComponent<game::SystemEntry>();
        // The setting is a local whose address is handed over on the next line, so it must stay
        // alive until the pointer is cleared at the end of this block.
        const game::QualitySetting shipped = ShippedQualitySetting();
        game::SettingUtility::SetQualitySetting(&shipped);
        auto* quality = game::SystemBase::New<game::QualitySystem>();
        engine::Camera* camera = BuildRoadScene(assets);
        auto* main = camera->GetGameObject().AddComponent<game::GameMainCamera>();
        const std::vector<engine::ParticleSystem*> emitters = BuildEmitters();
        BuildCanvas();
        const int level = static_cast<int>(state.range(0));
        // The level is applied once the cameras and the scene exist. BuildRoadScene switches
        // shadows on, so applying the level before it would lose the level's own choice.
        quality->ApplyQualityLevel(level);
        renderer->Render();
        glFinish();
        for (auto _ : state) {
            for (engine::ParticleSystem* emitter : emitters) {
                emitter->Simulate(kFrameSeconds, true, false);
            }
            renderer->Render();
            window->SwapBuffers();
            glFinish();
        }
        // The label is built from the state in force after the loop, which shows whether the level
        // took effect. A null texture means the 3D view went straight to the screen, so level 0
        // reads "3D on the screen, HDR, shadows". It is read before the World is reset, since the
        // camera component belongs to it.
        const engine::RenderTexture* texture = main->TargetRenderTexture();
        std::string label = texture != nullptr ? "3D " + std::to_string(texture->Width()) + "x" +
                                                     std::to_string(texture->Height()) + " texture"
                                               : std::string("3D on the screen");
        label += engine::RenderSettings::Hdr() ? ", HDR" : "";
        label += engine::RenderSettings::Shadows() ? ", shadows" : ", no shadows";
        state.SetLabel(label);
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["drawCalls"] = renderer->Stats().drawCalls;
        ui.reset();
        particles.reset();
        engine::World::Instance().Reset();
        // Drops the pointer to the local setting before that setting goes out of scope.
        game::SettingUtility::SetQualitySetting(nullptr);
    }
    engine::RenderSettings::Reset();
    engine::Screen::Reset();
}
// Both ends of the range are included, so this runs levels 0, 1, 2 and 3.
BENCHMARK(BM_QualityLevel)
    ->ArgName("level")
    ->DenseRange(0, 3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
