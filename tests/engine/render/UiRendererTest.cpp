/*
 * Renders small canvases through the engine's renderer and checks the resulting pixels, along with
 * the UI renderer's draw-call and texture-cache counters. A shared fixture empties the asset
 * database, points it at a temporary folder, installs the UI renderer and adds a camera with a
 * black background. Each test then builds a canvas with images or texts, draws it, and probes
 * points whose colour follows from the layout. Probe coordinates assume a 540 x 960 screen with y
 * counted from the bottom. Tests that loop over cases either alter one component between frames or
 * reset the world, which means adding a camera again before drawing.
 */
#include "engine/render/UiRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/SpriteAsset.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::testing {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

// Holds the UI renderer for the length of one test and offers static builders for canvases, images
// and texts, plus helpers that read a frame in screen coordinates. The builders return raw
// pointers to objects that live in the world, so those pointers must not be used after
// World::Instance().Reset().
class UiRendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        AssetDatabase::Instance().Reset();
        AssetDatabase::Instance().SetRoot(tree_.Root());
        // The fixture owns the installed renderer. Keeping the pointer lets tests read its
        // counters, or destroy it early to see a frame without UI.
        ui_ = UiRenderer::Install(GetRenderer());
        camera_ = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Black());
    }
    void TearDown() override {
        // Components in the world point at sprites and materials loaded from the asset database,
        // so the world is emptied first, while the database and the UI renderer still exist. The
        // UI renderer goes before the base class tears down the renderer it was installed into.
        World::Instance().Reset();
        ui_.reset();
        AssetDatabase::Instance().Reset();
        RenderTest::TearDown();
    }

    static GameObject* MakeCanvas(int sortingOrder = 0) {
        GameObject* object = GameObject::Create("Canvas");
        object->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        return object;
    }

    // A child of parent stretched over it, or placed at area (lower-left corner, pixels).
    static GameObject* MakeChild(GameObject* parent, const Rect* area = nullptr) {
        GameObject* object = GameObject::Create("Child");
        object->GetTransform().SetParent(&parent->GetTransform(), false);
        RectTransform& rect = RectTransform::GetOrAdd(*object);
        if (area == nullptr) {
            // Anchors at opposite corners of the parent with no extra size make the child follow
            // the parent's size, whatever the screen or scaler gives it.
            rect.SetAnchorMin(Vector2(0.0f));
            rect.SetAnchorMax(Vector2(1.0f));
            rect.SetSizeDelta(Vector2(0.0f));
        } else {
            // With both anchors and the pivot at the lower-left corner, the anchored position is
            // the child's own lower-left corner. The numbers equal pixels only while the canvas
            // has no scaler; with one they are canvas units, which is why some tests pass doubled
            // values.
            rect.SetAnchorMin(Vector2(0.0f));
            rect.SetAnchorMax(Vector2(0.0f));
            rect.SetPivot(Vector2(0.0f));
            rect.SetAnchoredPosition(area->Position());
            rect.SetSizeDelta(area->Size());
        }
        return object;
    }

    static Image* AddImage(GameObject* parent, const Color& color, const Rect* area = nullptr) {
        Image* image = MakeChild(parent, area)->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    // The text is stretched over the whole canvas and centred, so its glyphs land around (270,
    // 480). The colour stays at the component's default, and the tests that use BrightBounds need
    // that default to be bright.
    static Text* AddText(GameObject* parent, const std::string& value, int fontSize) {
        Text* text = MakeChild(parent)->AddComponent<Text>();
        text->SetText(value);
        text->SetFontSize(fontSize);
        text->SetAlignment(TextAnchor::MiddleCenter);
        return text;
    }

    // Rows counted from the bottom, like screen positions.
    static Rgba8 At(const PixelBuffer& frame, int x, int y) {
        // Frame rows run from the top, so y is flipped: in a 960-row frame y = 0 reads row 959 and
        // y = 480 reads row 479.
        return frame.At(x, frame.height - 1 - y);
    }

    // Bounds of the pixels brighter than half white, in screen pixels; empty when none.
    static Rect BrightBounds(const PixelBuffer& frame) {
        // The minimums start past the far edge and the maximums at -1, so the first bright pixel
        // sets all four, and x1 still negative at the end means none was found.
        int x0 = frame.width, y0 = frame.height, x1 = -1, y1 = -1;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (Brightness(At(frame, x, y)) > 384) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        // The upper edges are exclusive, hence the + 1: a single bright pixel at (10, 20) gives x
        // 10..11 and y 20..21, a width and height of 1 rather than 0.
        return x1 < 0 ? Rect() : Rect::MinMaxRect(x0, y0, x1 + 1, y1 + 1);
    }

    TempAssetTree tree_;
    std::unique_ptr<UiRenderer> ui_;
    Camera* camera_ = nullptr;
};

TEST_F(UiRendererTest, FullScreenImageCoversTheScreenInOneDrawCall) {
    AddImage(MakeCanvas(), Color::Red());

    const PixelBuffer frame = Frame();

    EXPECT_TRUE(ColourNear(At(frame, 270, 480), kRed));
    EXPECT_TRUE(ColourNear(At(frame, 1, 1), kRed));
    EXPECT_TRUE(ColourNear(At(frame, 538, 958), kRed));
    // The UI renderer's count and the renderer's total are both 1, so the UI draw is included in
    // the frame statistics and nothing else was drawn. Two triangles are a single quad.
    EXPECT_EQ(ui_->DrawCalls(), 1);
    EXPECT_EQ(GetRenderer().Stats().drawCalls, 1);
    EXPECT_EQ(GetRenderer().Stats().triangles, 2);
}

TEST_F(UiRendererTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
    // The canvas that must win is created first. If creation order decided, the red image added
    // later would cover it.
    AddImage(MakeCanvas(3200), Color::Green());
    AddImage(MakeCanvas(3100), Color::Red());

    EXPECT_TRUE(ColourNear(At(Frame(), 270, 480), kGreen));
}

TEST_F(UiRendererTest, PlacedImageLeavesTheRestOfTheScreenAlone) {
    const Rect area(100.0f, 200.0f, 50.0f, 40.0f);
    AddImage(MakeCanvas(), Color::Blue(), &area);

    const PixelBuffer frame = Frame();

    // The image spans x 100..150 and y 200..240. The first probe is its centre, the others lie 5
    // pixels beyond its left, right and top edges.
    EXPECT_TRUE(ColourNear(At(frame, 125, 220), kBlue));
    EXPECT_TRUE(ColourNear(At(frame, 95, 220), kBlack));
    EXPECT_TRUE(ColourNear(At(frame, 155, 220), kBlack));
    EXPECT_TRUE(ColourNear(At(frame, 125, 245), kBlack));
}

TEST_F(UiRendererTest, TextDrawsBrightGlyphPixelsOverADarkBackground) {
    Text* text = AddText(MakeCanvas(), "W", 300);
    text->SetColor(Color::White());

    const PixelBuffer frame = Frame();

    int bright = 0;
    // Steps of 2 over a 200 x 100 block around the screen centre give 5000 samples. More than 100
    // bright ones is a low bar, meant to hold for the shape of a W without depending on exact
    // glyph outlines.
    for (int y = 430; y < 530; y += 2) {
        for (int x = 170; x < 370; x += 2) {
            bright += Brightness(At(frame, x, y)) > 600 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 100);
    EXPECT_TRUE(ColourNear(At(frame, 2, 2), kBlack));
    EXPECT_TRUE(ColourNear(At(frame, 537, 957), kBlack));
    EXPECT_EQ(ui_->CachedTextTextures(), 1);
}

TEST_F(UiRendererTest, RichTextRunsKeepTheirColoursSideBySide) {
    // Both runs hold the same letters, so they are equally wide and the centred line changes
    // colour at x = 270. One colour is given by name and the other in hex, which covers both tag
    // forms.
    AddText(MakeCanvas(), "<color=red>WW</color><color=#0000FF>WW</color>", 120);

    const PixelBuffer frame = Frame();

    int redLeft = 0, blueLeft = 0, redRight = 0, blueRight = 0;
    for (int y = 440; y < 520; ++y) {
        for (int x = 0; x < 540; ++x) {
            const Rgba8 c = At(frame, x, y);
            // The limits leave out dim antialiased edge pixels, so the zero counts below fail only
            // on clearly coloured pixels on the wrong side.
            const bool red = c.r > 200 && c.b < 60;
            const bool blue = c.b > 200 && c.r < 60;
            (x < 270 ? redLeft : redRight) += red ? 1 : 0;
            (x < 270 ? blueLeft : blueRight) += blue ? 1 : 0;
        }
    }
    EXPECT_GT(redLeft, 200);
    EXPECT_GT(blueRight, 200);
    EXPECT_EQ(redRight, 0);
    EXPECT_EQ(blueLeft, 0);
}

TEST_F(UiRendererTest, TextSitsWhereItsAlignmentPutsItInTheRect) {
    struct Case {
        TextAnchor anchor;
        Rect quadrant;  // where every glyph pixel must be
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, Rect(0, 480, 270, 480)},
        {TextAnchor::UpperRight, Rect(270, 480, 270, 480)},
        {TextAnchor::LowerLeft, Rect(0, 0, 270, 480)},
        {TextAnchor::LowerRight, Rect(270, 0, 270, 480)},
    };
    Text* text = AddText(MakeCanvas(), "Go", 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        // The same component is realigned between frames, so a layout kept from the previous case
        // would also fail here.
        text->SetAlignment(c.anchor);

        const Rect bounds = BrightBounds(Frame());

        // With no glyphs drawn the bounds are the empty Rect, which could pass some of the edge
        // checks. Asserting a width first stops the test there.
        ASSERT_GT(bounds.width, 20.0f);
        EXPECT_GE(bounds.XMin(), c.quadrant.XMin());
        EXPECT_LE(bounds.XMax(), c.quadrant.XMax());
        EXPECT_GE(bounds.YMin(), c.quadrant.YMin());
        EXPECT_LE(bounds.YMax(), c.quadrant.YMax());
    }
}

TEST_F(UiRendererTest, FontSizeIsInCanvasUnitsScaledToPixels) {
    // DejaVu's capitals stand about 0.73 of the pixel size tall.
    struct Case {
        bool scaler;
        float minHeight, maxHeight;
    };
    // At size 200 a capital is about 0.73 * 200 = 146 pixels tall without a scaler, and about 73
    // at half a pixel per unit. The two ranges do not overlap, so ignoring the scaler fails the
    // second case.
    const Case cases[] = {{false, 130.0f, 160.0f}, {true, 65.0f, 80.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaler);
        // Removes the previous case's canvas, and the camera from SetUp with it, so a camera is
        // added again below before the frame is drawn.
        World::Instance().Reset();
        GameObject* canvas = MakeCanvas();
        if (c.scaler) {
            // 1080 x 1920 authored on a 540 x 960 screen: half a pixel per unit.
            canvas->AddComponent<CanvasScaler>();
        }
        AddText(canvas, "H", 200);
        AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f));

        const Rect bounds = BrightBounds(Frame());

        EXPECT_GE(bounds.height, c.minHeight);
        EXPECT_LE(bounds.height, c.maxHeight);
    }
}

TEST_F(UiRendererTest, ChangingTextDoesNotPileUpTextures) {
    Text* text = AddText(MakeCanvas(), "", 40);
    // Draws 400 different strings, \"0\" to \"399\", one per frame. A cache that never dropped
    // entries would end with about 400 textures, far over the limit of 130. Render is called
    // directly because no pixels are needed.
    for (int frame = 0; frame < 400; ++frame) {
        text->SetText(std::to_string(frame));
        GetRenderer().Render();
    }

    // Only the strings of the last few seconds stay on the GPU.
    EXPECT_GT(ui_->CachedTextTextures(), 0);
    EXPECT_LE(ui_->CachedTextTextures(), 130);
}

TEST_F(UiRendererTest, HalfFilledImagesColourOnlyTheirOriginsHalf) {
    // One fill setting with a point that must be coloured and one that must stay background. The
    // points sit a quarter of the screen in from opposite sides, well clear of the fill boundary
    // through the centre.
    struct Case {
        const char* name;
        ImageFillMethod method;
        int origin;
        int litX, litY, darkX, darkY;
    };
    const Case cases[] = {
        {"horizontal from the left", ImageFillMethod::Horizontal, 0, 135, 480, 405, 480},
        {"horizontal from the right", ImageFillMethod::Horizontal, 1, 405, 480, 135, 480},
        {"vertical from the bottom", ImageFillMethod::Vertical, 0, 270, 240, 270, 720},
        {"vertical from the top", ImageFillMethod::Vertical, 1, 270, 720, 270, 240},
        {"radial from the top, clockwise", ImageFillMethod::Radial360, 2, 405, 480, 135, 480},
    };
    GameObject* canvas = MakeCanvas();
    Image* image = AddImage(canvas, Color::Red());
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);

        const PixelBuffer frame = Frame();

        EXPECT_TRUE(ColourNear(At(frame, c.litX, c.litY), kRed));
        EXPECT_TRUE(ColourNear(At(frame, c.darkX, c.darkY), kBlack));
    }
}

TEST_F(UiRendererTest, CanvasGroupAlphaBlendsWithThePictureBelow) {
    camera_->SetBackgroundColor(Color::Blue());
    GameObject* canvas = MakeCanvas();
    Image* image = AddImage(canvas, Color::White());
    // The group sits on the image's own object. Half white over blue gives 0.5 * 255 = 127.5,
    // rounded to 128, in red and green, while blue stays 0.5 * 255 + 0.5 * 255 = 255.
    image->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);

    EXPECT_TRUE(ColourNear(At(Frame(), 270, 480), Rgba8{128, 128, 255, 255}));
}

TEST_F(UiRendererTest, GreyedImageIsDrawnDesaturated) {
    const std::string path = tree_.Write("Material/UIGrey.mat", R"({"lit": false})");
    auto* grey = AssetDatabase::Instance().LoadAssetNow<MaterialAsset>(path);
    Image* image = AddImage(MakeCanvas(), Color::Red());
    image->SetMaterial(grey);

    const Rgba8 c = At(Frame(), 270, 480);

    // Equal channels show that no hue is left, and the level shows how it was weighted: 0.299 *
    // 255 is about 76, whereas a plain average of the channels would give 85.
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    EXPECT_NEAR(c.r, 76, 3);  // the luma of pure red
}

TEST_F(UiRendererTest, SpriteIsTintedUprightAndUploadedOnce) {
    PixelBuffer pixels;
    pixels.width = 2;
    pixels.height = 2;
    // Top row red, bottom row white.
    pixels.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    std::filesystem::create_directories(tree_.GameFolder() / "UI");
    pixels.SavePng((tree_.GameFolder() / "UI" / "Flag.png").string());
    // A yellow tint keeps red texels red and turns white ones yellow, so one picture checks both
    // the tint and which way up the sprite is drawn.
    Image* image = AddImage(MakeCanvas(), Color(1.0f, 1.0f, 0.0f, 1.0f));
    image->SetSprite(
        AssetDatabase::Instance().LoadAssetNow<SpriteAsset>("Assets/Game/UI/Flag.png"));

    // The first frame uploads the sprite and the second must reuse it, so the cache count below
    // would expose a new upload per frame.
    Frame();
    const PixelBuffer frame = Frame();

    // Probes near the top and bottom of the screen stay away from the seam between the two texel
    // rows at y = 480, where filtering can mix their colours.
    EXPECT_TRUE(ColourNear(At(frame, 270, 900), kRed));
    EXPECT_TRUE(ColourNear(At(frame, 270, 60), Rgba8{255, 255, 0, 255}));
    EXPECT_EQ(ui_->CachedSpriteTextures(), 1);
}

TEST_F(UiRendererTest, RoundedCornersShowTheBackgroundOutsideTheirArc) {
    // On screen every case covers x 120..420, y 280..680 with 60-pixel corners, so the
    // lower-left arc is centred on (180, 340).
    struct Case {
        const char* name;
        bool scaled;  // authored at 1080 x 1920: two canvas units per pixel
        bool sprite;
        bool filled;
        float groupAlpha;
        Rgba8 expected;
    };
    const Case cases[] = {
        {"solid colour", false, false, false, 1.0f, kRed},
        {"reference pixels of a scaled canvas", true, false, false, 1.0f, kRed},
        {"sprite", false, true, false, 1.0f, kGreen},
        {"filled from the left", false, false, true, 1.0f, kRed},
        {"faded by a canvas group", false, false, false, 0.5f, Rgba8{128, 0, 128, 255}},
    };
    PixelBuffer green;
    green.width = 2;
    green.height = 2;
    for (int i = 0; i < 4; ++i) {
        green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});
    }
    std::filesystem::create_directories(tree_.GameFolder() / "UI");
    green.SavePng((tree_.GameFolder() / "UI" / "Green.png").string());
    // Loaded once ahead of the loop: the world is reset for each case, but the asset database is
    // not.
    auto* sprite = AssetDatabase::Instance().LoadAssetNow<SpriteAsset>("Assets/Game/UI/Green.png");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::Instance().Reset();
        camera_ = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
        GameObject* canvas = MakeCanvas();
        // Area and radius are multiplied by the same factor, so the scaled case lands on the same
        // pixels: 120 * 2 = 240 units at half a pixel per unit is x = 120 again.
        const float unit = c.scaled ? 2.0f : 1.0f;
        if (c.scaled) {
            canvas->AddComponent<CanvasScaler>();
        }
        const Rect area(120.0f * unit, 280.0f * unit, 300.0f * unit, 400.0f * unit);
        // The sprite case is tinted white so that its green texels come through unchanged. Green
        // also differs from the red of the other cases, so a sprite that failed to draw would
        // show.
        Image* image = AddImage(canvas, c.sprite ? Color::White() : Color::Red(), &area);
        image->SetCornerRadius(60.0f * unit);
        if (c.sprite) {
            image->SetSprite(sprite);
        }
        if (c.filled) {
            // Out to x = 300: the left corners are the image's own.
            image->SetType(ImageType::Filled);
            image->SetFillMethod(ImageFillMethod::Horizontal);
            // 0.6 of the 300-pixel width is 180, so the fill ends at 120 + 180 = 300 and the
            // centre probe at x = 270 is still covered.
            image->SetFillAmount(0.6f);
        }
        if (c.groupAlpha < 1.0f) {
            // Half red over the blue background gives 128 in both red and blue, the expected
            // colour of this case. The corner probes must still be pure blue, since fading applies
            // only where the shape is.
            image->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
        }

        const PixelBuffer frame = Frame();

        EXPECT_TRUE(ColourNear(At(frame, 270, 480), c.expected)) << "centre";
        EXPECT_TRUE(ColourNear(At(frame, 121, 480), c.expected)) << "middle of the left edge";
        EXPECT_TRUE(ColourNear(At(frame, 270, 281), c.expected)) << "middle of the bottom edge";
        EXPECT_TRUE(ColourNear(At(frame, 121, 281), kBlue)) << "lower-left corner";
        EXPECT_TRUE(ColourNear(At(frame, 121, 678), kBlue)) << "upper-left corner";
        // 54 and 66 pixels from the arc's centre along the diagonal.
        EXPECT_TRUE(ColourNear(At(frame, 141, 301), c.expected)) << "just inside the arc";
        EXPECT_TRUE(ColourNear(At(frame, 133, 293), kBlue)) << "just outside the arc";
    }
}

TEST_F(UiRendererTest, RoundedEdgeFadesOverAboutOnePixel) {
    const Rect area(100.0f, 100.0f, 300.0f, 300.0f);
    // A radius far larger than the image checks the clamp: the sides are 300, so anything above
    // 150 has to act as 150.
    AddImage(MakeCanvas(), Color::White(), &area)->SetCornerRadius(1000.0f);

    const PixelBuffer frame = Frame();

    // The radius is held to half the side: a disc of radius 150. A hard edge leaves no pixel
    // between black and white, a one-pixel soft edge about one per pixel of its rim.
    int partial = 0;
    for (int y = 90; y < 410; ++y) {
        for (int x = 90; x < 410; ++x) {
            const int b = Brightness(At(frame, x, y));
            // Counts pixels that are neither nearly black nor nearly white. The scanned block
            // reaches 10 pixels past the image on each side, so the whole rim is inside it.
            partial += b > 30 && b < 735 ? 1 : 0;
        }
    }
    // The circumference is about 942 pixels, so the accepted count runs from about 471 to 1414. A
    // hard edge falls below that, and a blur a few pixels wide goes above it.
    const float rim = 2.0f * std::numbers::pi_v<float> * 150.0f;
    EXPECT_GT(partial, 0.5f * rim);
    EXPECT_LT(partial, 1.5f * rim);
    EXPECT_TRUE(ColourNear(At(frame, 250, 250), Rgba8{255, 255, 255, 255}));
    // One pixel in from the bottom of the disc is still white, so the soft edge does not eat into
    // the shape. The next probe is about 155 pixels from the centre on the diagonal, just outside
    // the radius of 150.
    EXPECT_TRUE(ColourNear(At(frame, 250, 101), Rgba8{255, 255, 255, 255}));
    EXPECT_TRUE(ColourNear(At(frame, 250 - 110, 250 - 110), kBlack));
}

TEST_F(UiRendererTest, RenderTextureCamerasDoNotDrawTheUi) {
    RenderTexture texture(64, 64, 24, "Offscreen");
    Camera* offscreen = AddCamera(Vector3(0.0f, 0.0f, -5.0f), Vector3(0.0f), Color::Blue());
    offscreen->SetTargetTexture(&texture);
    // The red image covers the whole canvas, so if the offscreen camera drew the UI too, its
    // texture would read red at the centre instead of its own blue background.
    AddImage(MakeCanvas(), Color::Red());

    Frame();

    EXPECT_TRUE(ColourNear(GetRenderer().ReadPixels(&texture).At(32, 32), kBlue));
    // Two cameras render this frame, but the UI is drawn once, for the one that targets the
    // screen.
    EXPECT_EQ(ui_->DrawCalls(), 1);
}

TEST_F(UiRendererTest, UninstalledRendererDrawsNoUi) {
    AddImage(MakeCanvas(), Color::Red());
    // Destroying the object is what takes the UI out of the renderer. TearDown resets the pointer
    // again, which does nothing on an empty unique_ptr.
    ui_.reset();

    EXPECT_TRUE(ColourNear(At(Frame(), 270, 480), kBlack));
}

TEST_F(UiRendererTest, ScreenshotOfASmallUi) {
    camera_->SetBackgroundColor(Color(0.1f, 0.15f, 0.25f, 1.0f));
    GameObject* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(Vector2(1080.0f, 1920.0f));

    const Rect panel(140.0f, 1100.0f, 800.0f, 500.0f);
    Image* card = AddImage(canvas, Color(0.95f, 0.55f, 0.1f, 1.0f), &panel);
    card->GetTransform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, 8.0f));
    card->SetCornerRadius(60.0f);

    const Rect track(140.0f, 700.0f, 800.0f, 80.0f);
    AddImage(canvas, Color(0.2f, 0.2f, 0.2f, 1.0f), &track)->SetCornerRadius(40.0f);
    // Added after the track and on the same rectangle, so it is drawn over it and the track shows
    // only where the bar is not filled.
    Image* bar = AddImage(canvas, Color(0.2f, 0.85f, 0.3f, 1.0f), &track);
    bar->SetCornerRadius(40.0f);
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(ImageFillMethod::Horizontal);
    bar->SetFillAmount(0.7f);

    const Rect dial(440.0f, 300.0f, 200.0f, 200.0f);
    Image* timer = AddImage(canvas, Color(0.3f, 0.6f, 1.0f, 1.0f), &dial);
    // No fill method is set for the dial, so it relies on the component's default; the origin is
    // given as an Origin360 value to match.
    timer->SetType(ImageType::Filled);
    timer->SetFillOrigin(static_cast<int>(Origin360::Top));
    timer->SetFillAmount(0.6f);
    // Half the side: a round dial.
    timer->SetCornerRadius(100.0f);

    const Rect title(0.0f, 1650.0f, 1080.0f, 200.0f);
    // Built with MakeChild directly because AddText takes no area and would stretch the title over
    // the whole canvas.
    Text* text = MakeChild(canvas, &title)->AddComponent<Text>();
    text->SetText("LANE <color=#FFEB04>CHASE</color>\nscore 1234");
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);

    Frame();
    // The card, dial and title are only there to be looked at in this picture. The checks below
    // read just the bar and its track.
    GetRenderer().SaveScreenshot(::testing::TempDir() + "ui-shot.png");

    const PixelBuffer frame = GetRenderer().ReadPixels();
    // The track spans x 70..470 on screen and the bar is filled to 70 %.
    EXPECT_GT(At(frame, 70 + 400 * 6 / 10, 370).g, 180);
    EXPECT_LT(At(frame, 70 + 400 * 8 / 10, 370).g, 80);
}

}  // namespace
}  // namespace engine::testing
