/*
 * Renders small scenes with the GL renderer on the shared window and compares chosen pixels and
 * draw statistics with values worked out by hand. A test builds materials, a camera and boxes,
 * calls Frame to draw and read the screen back, then looks at points whose colour follows from the
 * scene. Statistics describe the latest frame, so they are read or copied before the next one is
 * drawn. Scene objects refer to materials and meshes by address, so these must outlive the frames
 * that use them. Render settings are global; the fixture's TearDown puts them back.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kYellow{255, 255, 0, 255};

using RendererTest = RenderTest;

TEST_F(RendererTest, UnlitBoxColoursTheCentreAndLeavesTheCornerClear) {
    Material red = Unlit(Color::Red());
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
    AddRenderer(*box_, red, Vector3(0.0f));

    const PixelBuffer frame = Frame();

    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    // The middle of a 540 by 960 frame, where the camera looks straight at the box.
    EXPECT_TRUE(ColourNear(frame.At(270, 480), kRed));
    EXPECT_TRUE(ColourNear(frame.At(2, 2), kBlue));
    EXPECT_TRUE(ColourNear(frame.At(537, 957), kBlue));
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 1);
    // Six faces of two triangles each.
    EXPECT_EQ(GetRenderer().Stats().triangles, 12);
}

TEST_F(RendererTest, LitBoxIsDarkerOnTheSideAwayFromTheSun) {
    Material white("White", Color::White());
    Camera* camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    MeshRenderer* box = AddRenderer(*box_, white, Vector3(0.0f));
    // Turned by 45 degrees, the box shows the camera two upright faces at once. Their centres lie
    // 0.5 * cos 45 = 0.35 from the middle along x and z, which is where the samples are taken.
    box->GetTransform().SetRotation(Quat::Euler(0.0f, 45.0f, 0.0f));
    // Travelling towards -X: the face turned to +X is lit, the one turned to -X is not.
    AddSun(Quat::LookRotation(Vector3(-1.0f, 0.0f, 0.0f)));

    const PixelBuffer frame = Frame();
    const Rgba8 litSide = PixelAt(frame, *camera, Vector3(0.35f, 0.0f, -0.35f));
    const Rgba8 darkSide = PixelAt(frame, *camera, Vector3(-0.35f, 0.0f, -0.35f));

    EXPECT_GT(Brightness(litSide), Brightness(darkSide) + 200);
    // Ambient light still reaches the dark side.
    const Color ambient = RenderSettings::AmbientLight();
    // The material is white, so with no sunlight on this face its colour is the ambient light
    // itself.
    EXPECT_TRUE(
        ColourNear(darkSide, Rgba8{static_cast<std::uint8_t>(ambient.r * 255.0f + 0.5f),
                                   static_cast<std::uint8_t>(ambient.g * 255.0f + 0.5f),
                                   static_cast<std::uint8_t>(ambient.b * 255.0f + 0.5f), 255}));
}

TEST_F(RendererTest, MaterialsMixBaseColourEmissionAndAmbient) {
    struct Case {
        const char* name;
        Color color;
        Color emission;
        bool lit;
        Rgba8 expected;
    };
    const Case cases[] = {
        {"unlit shows its base colour", Color::Red(), Color::Black(), false, kRed},
        {"emission adds to black", Color::Black(), Color::Green(), false, kGreen},
        {"lit without a sun takes the ambient", Color::White(), Color::Black(), true,
         Rgba8{128, 128, 128, 255}},
        {"lit and emissive", Color::Red(), Color::Blue(), true, Rgba8{128, 0, 255, 255}},
    };
    // Half ambient makes the lit cases easy to work out: white gives 128, and red with blue
    // emission gives (0.5, 0, 1), or (128, 0, 255).
    RenderSettings::SetAmbientLight(Color(0.5f, 0.5f, 0.5f, 1.0f));
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    // One material serves every case and is edited between frames, so the renderer must pick up
    // the new values instead of those it drew with first.
    Material material;
    AddRenderer(*box_, material, Vector3(0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        material.SetColor(c.color);
        material.SetEmissionColor(c.emission);
        material.SetLit(c.lit);
        EXPECT_TRUE(ColourNear(Frame().At(270, 480), c.expected));
    }
}

TEST_F(RendererTest, FogTintsAFarBoxAndSparesANearOne) {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::Blue());
    RenderSettings::SetFogStartDistance(10.0f);
    RenderSettings::SetFogEndDistance(60.0f);
    Material red = Unlit(Color::Red());
    Camera* camera = AddCamera(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f));
    AddRenderer(*box_, red, Vector3(-0.6f, -1.0f, 5.0f), Vector3(0.5f));
    AddRenderer(*box_, red, Vector3(0.0f, 0.0f, 40.0f), Vector3(6.0f));

    const PixelBuffer frame = Frame();

    // The near face of this box is at z = 4.75, well short of the fog's start at 10, so its red
    // must be untouched.
    EXPECT_TRUE(ColourNear(PixelAt(frame, *camera, Vector3(-0.6f, -1.0f, 4.75f)), kRed));
    // The far face is 37 units away: (60 - 37) / (60 - 10) of its own colour is left.
    const float kept = (60.0f - 37.0f) / 50.0f;
    const auto channel = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
    EXPECT_TRUE(ColourNear(PixelAt(frame, *camera, Vector3(0.0f, 0.0f, 37.0f)),
                           Rgba8{channel(kept), 0, channel(1.0f - kept), 255}, 4));
}

TEST_F(RendererTest, HalfWidthViewportDrawsOnlyInTheLeftHalf) {
    Material red = Unlit(Color::Red());
    Camera* camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Green());
    // The left half covers columns 0 to 269, so the box in the middle of the camera's view appears
    // at column 135.
    camera->SetRect(Rect(0.0f, 0.0f, 0.5f, 1.0f));
    AddRenderer(*box_, red, Vector3(0.0f), Vector3(0.5f));

    const PixelBuffer frame = Frame();

    EXPECT_TRUE(ColourNear(frame.At(135, 480), kRed));
    EXPECT_TRUE(ColourNear(frame.At(3, 3), kGreen));
    EXPECT_TRUE(ColourNear(frame.At(266, 956), kGreen));
    // These points all lie in the right half, where neither the box nor the green background may
    // appear.
    for (const auto& [x, y] : {std::pair{273, 3}, {405, 480}, {536, 956}, {300, 700}}) {
        EXPECT_TRUE(ColourNear(frame.At(x, y), kBlack)) << "at " << x << ", " << y;
    }
}

TEST_F(RendererTest, ReducedTextureBlittedToTheScreenShowsTheSamePicture) {
    // A new screen size means a new window and renderer, so this comes before anything is drawn.
    // 1080 by 1920 has the same proportions as the 720 by 1280 texture used later, so the picture
    // can be stretched without distortion.
    UseScreen(1080, 1920);
    Material red = Unlit(Color::Red());
    Material green = Unlit(Color::Green());
    Material blue = Unlit(Color::Blue());
    Camera* main = AddCamera(Vector3(0.0f, 0.0f, -6.0f), Vector3(0.0f), Color::Gray());
    AddRenderer(*box_, red, Vector3(-1.0f, 1.5f, 0.0f));
    AddRenderer(*box_, green, Vector3(1.0f, -1.5f, 0.0f));
    AddRenderer(*box_, blue, Vector3(0.0f), Vector3(0.5f));
    // Box centres and background on both sides, where the main camera puts them on screen.
    std::vector<Vector3> screenPoints;
    for (const Vector3& world :
         {Vector3(-1.0f, 1.5f, -0.5f), Vector3(1.0f, -1.5f, -0.5f), Vector3(0.0f, 0.0f, -0.25f),
          Vector3(2.0f, 2.5f, 0.0f), Vector3(-2.0f, -2.5f, 0.0f)}) {
        // Computed while the camera still draws to the screen, so the points are in screen pixels
        // for both pictures.
        screenPoints.push_back(main->WorldToScreenPoint(world));
    }

    const PixelBuffer direct = Frame();
    const int directDrawCalls = GetRenderer().Stats().drawCalls;

    RenderTexture texture(720, 1280, 24, "GameCameraTarget_(720, 1280)");
    main->SetTargetTexture(&texture);
    GameObject* uiObject = GameObject::Create("UICamera");
    Camera* ui = uiObject->AddComponent<Camera>();
    // With an empty mask this camera draws no scene objects. Its blit pass alone accounts for the
    // one extra draw call counted below.
    ui->SetCullingMask(0);
    ui->SetBackgroundColor(Color::Black());
    ui->AddRenderPass("MainGameCameraBlit", RenderPassEvent::BeforeOpaque,
                      [&texture](RenderPassContext& context) { context.Blit(texture); });
    const PixelBuffer blitted = Frame();

    ASSERT_EQ(blitted.width, 1080);
    EXPECT_EQ(GetRenderer().Stats().drawCalls, directDrawCalls + 1);
    EXPECT_EQ(GetRenderer().ReadPixels(&texture).width, 720);
    for (const Vector3& screen : screenPoints) {
        const int x = static_cast<int>(screen.x);
        // Screen points count y from the bottom and pixel rows count from the top, hence the flip.
        const int y = direct.height - 1 - static_cast<int>(screen.y);
        EXPECT_TRUE(ColourNear(blitted.At(x, y), direct.At(x, y))) << "at " << x << ", " << y;
    }
    // Compares the blue box in the middle with the background; two blank pictures would otherwise
    // match at every sample.
    EXPECT_FALSE(ColourNear(direct.At(540, 960), direct.At(10, 10), 30))
        << "the samples must not all be background";
}

TEST_F(RendererTest, OverlayCameraDrawsOverItsBaseWithoutClearingAndOnlyFromAStack) {
    Material red = Unlit(Color::Red());
    Material yellow = Unlit(Color(1.0f, 1.0f, 0.0f, 1.0f));
    Camera* base = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
    base->SetCullingMask(1u << 0);
    Camera* overlay = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Green());
    overlay->SetRenderType(CameraRenderType::Overlay);
    // The base camera sees only layer 0 and the overlay only layer 1, so the yellow box can reach
    // the screen through the overlay alone.
    overlay->SetCullingMask(1u << 1);
    Material grey = Unlit(Color::Gray());
    AddRenderer(*box_, red, Vector3(-1.0f, 0.0f, 0.0f), Vector3(1.0f), 0);
    AddRenderer(*box_, grey, Vector3(1.5f, 0.0f, 1.0f), Vector3(2.0f, 2.0f, 0.1f), 0);
    // Behind the grey wall: it only shows if the overlay starts from a cleared depth buffer.
    AddRenderer(*box_, yellow, Vector3(1.0f, 0.0f, 3.0f), Vector3(1.0f), 1);
    const Vector3 redBox(-1.0f, 0.0f, -0.5f);
    const Vector3 yellowBox(1.0f, 0.0f, 2.5f);

    PixelBuffer frame = Frame();
    // The wall's grey shows here because the line of sight to the yellow box passes through the
    // wall first.
    EXPECT_TRUE(ColourNear(PixelAt(frame, *base, yellowBox), Rgba8{128, 128, 128, 255}))
        << "an overlay camera outside any stack draws nothing";

    base->AddToCameraStack(overlay);
    frame = Frame();
    EXPECT_TRUE(ColourNear(PixelAt(frame, *base, redBox), kRed));
    EXPECT_TRUE(ColourNear(PixelAt(frame, *base, yellowBox), kYellow));
    // The corner keeps the base camera's blue. Green would mean that the overlay had cleared the
    // colour as well as the depth.
    EXPECT_TRUE(ColourNear(frame.At(3, 3), kBlue));
    EXPECT_EQ(GetRenderer().Stats().camerasRendered, 2);
}

TEST_F(RendererTest, OneMeshInMaterialsThatShadeAlikeIsOneInstancedDrawInEachColour) {
    // 100 boxes in a 10x10 grid; each case gives them materials and says how many draws that
    // takes: only lighting, fog and blending split a batch, colours ride along per instance.
    struct Case {
        const char* name;
        int drawCalls;
    };
    const Case cases[] = {{"one shared material", 1},
                          {"a material each, the same red", 1},
                          {"a material each, red and green by column", 1},
                          {"a material each, lit and unlit by column", 2}};
    std::vector<std::unique_ptr<Material>> own;
    std::vector<MeshRenderer*> renderers;
    Material shared = Unlit(Color::Red());
    Camera* camera = AddCamera(Vector3(0.0f, 0.0f, -30.0f), Vector3(0.0f));
    for (int i = 0; i < 100; ++i) {
        // Columns and rows run from -6.75 to 6.75 in steps of 1.5, which centres the grid on the
        // camera's axis.
        const Vector3 position(-6.75f + 1.5f * (i % 10), -6.75f + 1.5f * (i / 10), 0.0f);
        renderers.push_back(AddRenderer(*box_, shared, position, Vector3(0.5f)));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // This frees the previous case's materials, so every renderer is given its new one in the
        // loop below before the next frame is drawn.
        own.clear();
        for (int i = 0; i < 100; ++i) {
            // A row holds ten boxes, an even number, so an odd index also means an odd column.
            const bool odd = i % 2 == 1;
            // The case name selects the materials here and the checks further down. Rewording a
            // name without changing these searches would alter what the case tests.
            const bool green = odd && name.find("green") != std::string::npos;
            own.push_back(std::make_unique<Material>(Unlit(green ? Color::Green() : Color::Red())));
            own.back()->SetLit(odd && name.find("lit and unlit") != std::string::npos);
            renderers[i]->SetSharedMaterial(name == "one shared material" ? &shared
                                                                          : own.back().get());
        }

        const PixelBuffer frame = Frame();
        const RenderStats stats = GetRenderer().Stats();

        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        EXPECT_EQ(stats.renderersDrawn, 100);
        // One hundred boxes of 12 triangles: instancing lowers the number of draws, not the number
        // of triangles.
        EXPECT_EQ(stats.triangles, 1200);
        // Each box shows its own colour: the first column red, the second green or red (lit:
        // darker than unlit).
        const Rgba8 first = PixelAt(frame, *camera, Vector3(-6.75f, -6.75f, -0.25f));
        const Rgba8 second = PixelAt(frame, *camera, Vector3(-5.25f, -6.75f, -0.25f));
        EXPECT_GT(first.r, 200);
        EXPECT_LT(first.g, 60);
        if (name.find("green") != std::string::npos) {
            EXPECT_GT(second.g, 200);
            EXPECT_LT(second.r, 60);
        } else if (name.find("lit and unlit") != std::string::npos) {
            // There is no sun in this scene, so the lit red box gets only ambient light: visible,
            // but darker than its unlit neighbour.
            EXPECT_GT(second.r, 40);
            EXPECT_LT(second.r, first.r - 40);
        } else {
            EXPECT_GT(second.r, 200);
        }
    }
}

TEST_F(RendererTest, CoplanarSurfacesShowTheOneListedLastWhereverTheirMaterialsLive) {
    // Two materials side by side in memory, so one case lists the higher address first and
    // the other the lower: batching by address alone would let one of them win both times.
    struct Case {
        const char* name;
        int first;
        int second;
    };
    const Case cases[] = {{"lower address listed first", 0, 1},
                          {"higher address listed first", 1, 0}};
    // Being elements of one array fixes their order in memory, with index 0 at the lower address.
    Material paints[2] = {Unlit(Color::Red()), Unlit(Color::Green())};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case, so each lists its surfaces from the start.
        World::Instance().Reset();
        AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
        AddRenderer(*box_, paints[c.first], Vector3(0.0f));
        // Same mesh and same position, so every pixel of the two boxes has equal depth and only
        // the drawing order decides which colour stays.
        AddRenderer(*box_, paints[c.second], Vector3(0.0f));

        const PixelBuffer frame = Frame();

        EXPECT_TRUE(ColourNear(frame.At(270, 480), c.second == 0 ? kRed : kGreen));
    }
}

TEST_F(RendererTest, ObjectsOutsideTheViewAreNotDrawn) {
    Material red = Unlit(Color::Red());
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    AddRenderer(*box_, red, Vector3(0.0f));
    AddRenderer(*box_, red, Vector3(0.0f, 0.0f, -20.0f));   // behind the camera
    AddRenderer(*box_, red, Vector3(50.0f, 0.0f, 0.0f));    // far to the right
    AddRenderer(*box_, red, Vector3(0.0f, 0.0f, 2000.0f));  // past the far plane

    Frame();

    // The count is checked instead of pixels, since the three unseen boxes would leave the picture
    // the same even if they were drawn.
    EXPECT_EQ(GetRenderer().Stats().renderersDrawn, 1);
}

TEST_F(RendererTest, ShadowSwitchChangesThePlaneUnderABox) {
    auto plane = Primitives::Plane(20.0f, 20.0f);
    Material grey("Ground", Color(0.7f, 0.7f, 0.7f, 1.0f));
    Material white("Box", Color::White());
    // From here the line to the origin passes in front of the raised box and below it, so the
    // ground beneath stays visible: where it reaches the box's front at z = -0.5 it is only 0.5
    // high, while the box starts at 1.5.
    Camera* camera = AddCamera(Vector3(0.0f, 6.0f, -6.0f), Vector3(0.0f));
    AddRenderer(*plane, grey, Vector3(0.0f));
    AddRenderer(*box_, white, Vector3(0.0f, 2.0f, 0.0f));
    AddSun(Quat::Euler(90.0f, 0.0f, 0.0f));  // straight down
    const Vector3 underBox(0.0f, 0.0f, 0.0f);
    // The box is one unit wide and the light falls straight down, so this point is far outside the
    // shadow.
    const Vector3 openGround(4.0f, 0.0f, 3.0f);

    RenderSettings::SetShadows(true);
    const PixelBuffer shadowed = Frame();
    // Copied now, because the second frame replaces the statistics.
    const int shadowDrawCalls = GetRenderer().Stats().shadowDrawCalls;
    RenderSettings::SetShadows(false);
    const PixelBuffer unshadowed = Frame();

    EXPECT_LT(Brightness(PixelAt(shadowed, *camera, underBox)) + 150,
              Brightness(PixelAt(unshadowed, *camera, underBox)));
    EXPECT_TRUE(ColourNear(PixelAt(shadowed, *camera, openGround),
                           PixelAt(unshadowed, *camera, openGround)));
    EXPECT_GT(shadowDrawCalls, 0);
    EXPECT_EQ(GetRenderer().Stats().shadowDrawCalls, 0);
}

TEST_F(RendererTest, TransparentMaterialBlendsOverWhatIsBehind) {
    Material blue = Unlit(Color::Blue());
    Material glass = Unlit(Color(1.0f, 0.0f, 0.0f, 0.5f));
    glass.SetTransparent(true);
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    // The glass is added first and stands nearer. It can show blue through it only if opaque
    // objects are drawn before transparent ones, whatever order they were added in.
    AddRenderer(*box_, glass, Vector3(0.0f), Vector3(1.0f, 1.0f, 0.2f));
    AddRenderer(*box_, blue, Vector3(0.0f, 0.0f, 2.0f), Vector3(4.0f, 4.0f, 0.2f));

    // Half of red plus half of the blue behind it gives (128, 0, 128).
    EXPECT_TRUE(ColourNear(Frame().At(270, 480), Rgba8{128, 0, 128, 255}));
}

TEST_F(RendererTest, RenderScaleDrawsSmallerAndStretchesOntoTheScreen) {
    // The scene is drawn at 270 by 480, but the picture read back must still have the full screen
    // size.
    RenderSettings::SetRenderScale(0.5f);
    Material red = Unlit(Color::Red());
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
    AddRenderer(*box_, red, Vector3(0.0f));

    const PixelBuffer frame = Frame();

    ASSERT_EQ(frame.width, 540);
    EXPECT_TRUE(ColourNear(frame.At(270, 480), kRed));
    EXPECT_TRUE(ColourNear(frame.At(2, 2), kBlue));
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 2) << "the box and the stretch onto the screen";
}

TEST_F(RendererTest, PassesAndOverlayDrawsRunInFrameOrder) {
    std::vector<std::string> order;
    Camera* camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    const auto record = [&order](RenderPassContext& context) {
        order.push_back(context.PassName());
    };
    // The passes are added in the reverse of their frame order, so running them as registered
    // would fail the comparison.
    camera->AddRenderPass("late", RenderPassEvent::AfterTransparent, record);
    camera->AddRenderPass("middle", RenderPassEvent::AfterOpaque, record);
    camera->AddRenderPass("early", RenderPassEvent::BeforeOpaque, record);
    // This draw belongs to the renderer and not to a camera, and it is expected after all of the
    // camera's passes.
    GetRenderer().AddOverlayDraw("ui", record);

    GetRenderer().Render();

    EXPECT_EQ(order, (std::vector<std::string>{"early", "middle", "late", "ui"}));
}

TEST_F(RendererTest, AfterOpaquePassCanDrawAMeshWithTheCamerasView) {
    Material red = Unlit(Color::Red());
    Camera* camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    camera->AddRenderPass("marker", RenderPassEvent::AfterOpaque, [&](RenderPassContext& context) {
        // The identity matrix puts the box at the origin. The scene has no renderers, so a red
        // centre can only come from this pass.
        context.DrawMesh(*box_, red, Matrix4x4(1.0f));
    });

    EXPECT_TRUE(ColourNear(Frame().At(270, 480), kRed));
}

TEST_F(RendererTest, EditedMeshIsUploadedAgain) {
    Material red = Unlit(Color::Red());
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    AddRenderer(*box_, red, Vector3(0.0f));
    // This frame also makes the renderer load the original box, so the edit below has to replace
    // geometry that is already in use.
    EXPECT_TRUE(ColourNear(Frame().At(20, 20), kBlack));

    auto huge = Primitives::Box(Vector3(50.0f, 50.0f, 1.0f));
    // The mesh object stays the same and only its contents change. A copy looked up by mesh alone
    // would still draw the small box and leave this corner black.
    box_->SetGeometry(huge->Vertices(), huge->Normals(), huge->Triangles());

    EXPECT_TRUE(ColourNear(Frame().At(20, 20), kRed));
}

TEST_F(RendererTest, MeshDrawnByAnEarlierRendererDrawsWithTheNextOne) {
    Material red = Unlit(Color::Red());
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    AddRenderer(*box_, red, Vector3(0.0f));
    RenderTexture texture(64, 64);
    // Drawing once gives the mesh its GPU copy in the first renderer, and Create does the same for
    // the texture.
    Frame();
    texture.Create();
    ASSERT_TRUE(texture.IsCreated());

    // The size is unchanged, so the window stays open and only the renderer is destroyed and made
    // anew. The mesh has to be uploaded again from its own data.
    UseScreen(540, 960);

    EXPECT_TRUE(ColourNear(Frame().At(270, 480), kRed));
    // The texture's contents existed only on the GPU, so reading it through the new renderer
    // yields an empty buffer.
    EXPECT_EQ(GetRenderer().ReadPixels(&texture).width, 0) << "the old GPU copy is gone";
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheFrame) {
    Material red = Unlit(Color::Red());
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
    AddRenderer(*box_, red, Vector3(0.0f));
    const std::string path = ::testing::TempDir() + "renderer_screenshot.png";
    // Removes a picture left by an earlier run, so that the load below can only succeed on a newly
    // written file.
    std::remove(path.c_str());

    GetRenderer().Render();
    GetRenderer().SaveScreenshot(path);

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four bytes per pixel whatever the file holds; channels receives
    // the file's own count.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // Rows are stored one after another from the top: 480 full rows of 540 pixels plus 270 more,
    // at four bytes each.
    const unsigned char* centre = pixels + (480 * 540 + 270) * 4;
    EXPECT_TRUE(ColourNear(Rgba8{centre[0], centre[1], centre[2], centre[3]}, kRed));
    const unsigned char* corner = pixels;
    EXPECT_TRUE(ColourNear(Rgba8{corner[0], corner[1], corner[2], corner[3]}, kBlue));
    stbi_image_free(pixels);
}

TEST_F(RendererTest, ScreenshotToAnUnwritablePathNamesIt) {
    AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));
    // A frame is drawn first, so the only thing that can go wrong in the save is the path.
    GetRenderer().Render();
    const std::string path = "/nonexistent-folder/shot.png";
    try {
        GetRenderer().SaveScreenshot(path);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST_F(RendererTest, TheTestContextOffersComputeShaders) {
    // The offscreen driver makes an OpenGL 4.5 core context on llvmpipe.
    EXPECT_TRUE(GetRenderer().SupportsComputeShaders()) << GetRenderer().Backend().Description();
}

TEST_F(RendererTest, HdrKeepsLightAboveWhiteUntilTheFrameIsShown) {
    struct Case {
        const char* name;
        bool hdr;
        float renderScale;
        // Half-transparent black over a surface twice as bright as white.
        Rgba8 underGlass;
        int drawCalls;
    };
    // The bright and the red box shade alike and share a draw; the glass is the second.
    const Case cases[] = {
        {"8-bit, straight to the screen", false, 1.0f, Rgba8{128, 128, 128, 255}, 2},
        {"HDR buffer copied to the screen", true, 1.0f, Rgba8{255, 255, 255, 255}, 3},
        {"HDR buffer at half scale, one copy all the same", true, 0.5f, Rgba8{255, 255, 255, 255},
         3},
    };
    Material bright = Unlit(Color::White());
    // Base colour and emission add up to 2.0, twice white. Behind half-transparent black that
    // leaves 1.0, or 255, if the buffer can hold it. An 8-bit buffer has already cut it to 1.0, so
    // only 128 is left.
    bright.SetEmissionColor(Color::White());
    Material red = Unlit(Color::Red());
    Material glass = Unlit(Color(0.0f, 0.0f, 0.0f, 0.5f));
    glass.SetTransparent(true);
    Camera* camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
    AddRenderer(*box_, bright, Vector3(-1.0f, 0.0f, 2.0f), Vector3(1.5f, 1.5f, 0.2f));
    // The glass covers part of the bright box two units behind it, and its front face at z = -0.1
    // is where the sample is taken.
    AddRenderer(*box_, glass, Vector3(-1.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 0.2f));
    AddRenderer(*box_, red, Vector3(1.5f, 0.0f, 0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings::SetHdr(c.hdr);
        // Half scale with HDR still costs a single extra draw: the copy that brings the buffer to
        // the screen also does the stretching.
        RenderSettings::SetRenderScale(c.renderScale);

        const PixelBuffer frame = Frame();

        ASSERT_EQ(frame.width, 540);
        EXPECT_TRUE(ColourNear(PixelAt(frame, *camera, Vector3(-1.0f, 0.0f, -0.1f)), c.underGlass));
        EXPECT_TRUE(ColourNear(PixelAt(frame, *camera, Vector3(1.5f, 0.0f, -0.5f)), kRed));
        EXPECT_TRUE(ColourNear(frame.At(2, 2), kBlue));
        EXPECT_EQ(GetRenderer().Stats().drawCalls, c.drawCalls);
    }
}

TEST_F(RendererTest, HdrLeavesCamerasWithATargetTextureInTheirTexturesFormat) {
    // The setting is on, yet the expected 128 is the 8-bit result: brightness above white is cut
    // off when it is written to the texture, before the glass halves it.
    RenderSettings::SetHdr(true);
    Material bright = Unlit(Color::White());
    bright.SetEmissionColor(Color::White());
    Material glass = Unlit(Color(0.0f, 0.0f, 0.0f, 0.5f));
    glass.SetTransparent(true);
    Camera* camera = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
    AddRenderer(*box_, bright, Vector3(0.0f, 0.0f, 2.0f), Vector3(4.0f, 4.0f, 0.2f));
    AddRenderer(*box_, glass, Vector3(0.0f), Vector3(2.0f, 2.0f, 0.2f));
    RenderTexture texture(270, 480, 24, "Target");
    camera->SetTargetTexture(&texture);

    GetRenderer().Render();
    const PixelBuffer pixels = GetRenderer().ReadPixels(&texture);

    ASSERT_EQ(pixels.width, 270);
    // The centre of the 270 by 480 texture, where the glass covers the bright wall.
    EXPECT_TRUE(ColourNear(pixels.At(135, 240), Rgba8{128, 128, 128, 255}));
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 2) << "no frame buffer without a screen camera";
}

TEST_F(RendererTest, SoftShadowsWidenTheEdgeOfAShadow) {
    auto plane = Primitives::Plane(20.0f, 20.0f);
    Material ground("Ground", Color(0.7f, 0.7f, 0.7f, 1.0f));
    Material white("Box", Color::White());
    // The small offset in z keeps the view direction from being exactly vertical, where a look-at
    // rotation has no defined roll.
    Camera* camera = AddCamera(Vector3(0.0f, 8.0f, -0.01f), Vector3(0.0f));
    AddRenderer(*plane, ground, Vector3(0.0f));
    AddRenderer(*box_, white, Vector3(0.0f, 1.0f, 0.0f), Vector3(2.0f, 0.5f, 2.0f));
    AddSun(Quat::Euler(90.0f, 0.0f, 0.0f));
    // Coarse texels make the edge a few pixels wide even when hard.
    RenderSettings::SetShadowResolution(256);
    // Samples across the shadow's right edge, from under the box to open ground.
    const auto edgeWidth = [&](const PixelBuffer& frame) {
        const int lit = Brightness(PixelAt(frame, *camera, Vector3(4.0f, 0.0f, 0.0f)));
        const int dark = Brightness(PixelAt(frame, *camera, Vector3(1.2f, 0.0f, 0.0f)));
        EXPECT_GT(lit, dark + 150) << "no shadow to measure";
        const int x0 = static_cast<int>(camera->WorldToScreenPoint(Vector3(1.2f, 0.0f, 0.0f)).x);
        const int x1 = static_cast<int>(camera->WorldToScreenPoint(Vector3(4.0f, 0.0f, 0.0f)).x);
        int between = 0;
        for (int x = x0; x <= x1; ++x) {
            // The camera looks at the origin, so the middle row follows the line z = 0 on the
            // ground, on which both reference points lie.
            const int b = Brightness(frame.At(x, frame.height / 2));
            // Counts pixels that are clearly neither shadow nor open ground. With dark at 100 and
            // lit at 400, for example, only sums from 121 to 379 count, so small shading
            // differences at either end are ignored.
            between += b > dark + 20 && b < lit - 20 ? 1 : 0;
        }
        return between;
    };

    RenderSettings::SetSoftShadows(false);
    // Both measurements use the same scene and shadow resolution, so the filter setting is the
    // only difference between them.
    const int hard = edgeWidth(Frame());
    RenderSettings::SetSoftShadows(true);
    const int soft = edgeWidth(Frame());

    // Without this check a hard width of zero would let the ratio below pass for any soft result.
    EXPECT_GT(hard, 0);
    EXPECT_GE(soft, hard * 2) << "hard " << hard << ", soft " << soft;
}

}  // namespace
}  // namespace engine::testing
