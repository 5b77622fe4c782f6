/*
 * Checks the vertices UiRenderer builds for an Image. Most tests place one image with MakeImage,
 * set a fill, a turn, an aspect rule or a corner radius on it, and let Build collect the resulting
 * triangle list. Bounds and Area then reduce that list to a rectangle or a surface that can be
 * worked out by hand, in screen pixels or in texture coordinates. The last tests leave the
 * vertices aside and check the tint, the placing of a block by its anchor, and the overlay draw
 * that lasts as long as the installed UiRenderer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/math/Quat.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

class UiRendererGeometryTest : public ::testing::Test {
protected:
    // World and Screen are singletons that outlive a test, so the objects MakeImage leaves behind
    // have to be cleared here, or the next test would start with them.
    void TearDown() override {
        World::Instance().Reset();
        Screen::Reset();
    }

    // An image at area of a 540 x 960 screen (no scaler: canvas units are pixels).
    static Image* MakeImage(const Rect& area) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* object = GameObject::Create("Image");
        object->GetTransform().SetParent(&canvas->GetTransform(), false);
        RectTransform& rect = RectTransform::GetOrAdd(*object);
        // With both anchors and the pivot at the parent's lower-left corner, the anchored position
        // is the image's own lower-left corner and the size delta is its full size. So Rect(10,
        // 20, 100, 50) covers x 10 to 110 and y 20 to 70.
        rect.SetAnchorMin(Vector2(0.0f));
        rect.SetAnchorMax(Vector2(0.0f));
        rect.SetPivot(Vector2(0.0f));
        rect.SetAnchoredPosition(area.Position());
        rect.SetSizeDelta(area.Size());
        return object->AddComponent<Image>();
    }

    // The default sprite size of 0 x 0 means that no aspect is known;
    // PreserveAspectFitsTheSpriteInTheMiddle relies on that to get the full rect back.
    static std::vector<UiVertex> Build(const Image& image, int spriteWidth = 0,
                                       int spriteHeight = 0) {
        std::vector<UiVertex> out;
        UiRenderer::AppendImage(image, Color::White(), spriteWidth, spriteHeight, out);
        return out;
    }

    static Rect Bounds(const std::vector<UiVertex>& vertices, bool uv = false) {
        // Starting from an inverted range lets the first vertex set both ends. An empty list stays
        // inverted, so callers need at least one vertex for a meaningful result.
        Vector2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : vertices) {
            const Vector2 p = uv ? v.uv : v.position;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    }

    static float Area(const std::vector<UiVertex>& vertices) {
        float area = 0.0f;
        // Three vertices make one triangle. Writing the test as i + 2 < size leaves out an
        // incomplete tail and cannot wrap below zero on an empty list.
        for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
            const Vector2 a = vertices[i + 1].position - vertices[i].position;
            const Vector2 b = vertices[i + 2].position - vertices[i].position;
            // Half the absolute cross product is the triangle's area whatever its winding; legs of
            // 100 and 50 give 2500. Triangles that overlap are counted twice, so a right total
            // also speaks against overlaps.
            area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
        }
        return area;
    }
};

// The tolerance leaves room for float rounding in the transforms and fill cuts; the exact
// comparisons in the tests are kept for values that should come through unrounded.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(UiRendererGeometryTest, SimpleImageIsTwoTrianglesOverItsScreenRectWithTheWholeImage) {
    const std::vector<UiVertex> quad = Build(*MakeImage(Rect(10.0f, 20.0f, 100.0f, 50.0f)));

    // This has to be an ASSERT, because quad[0] is read below and must exist.
    ASSERT_EQ(quad.size(), 6u);
    ExpectRectNear(Bounds(quad), Rect(10.0f, 20.0f, 100.0f, 50.0f));
    ExpectRectNear(Bounds(quad, true), Rect(0.0f, 0.0f, 1.0f, 1.0f));
    // Images are stored from the top: the lower-left corner samples the last row.
    EXPECT_EQ(quad[0].position, Vector2(10.0f, 20.0f));
    EXPECT_EQ(quad[0].uv, Vector2(0.0f, 1.0f));
}

TEST_F(UiRendererGeometryTest, LinearFillsCutTheQuadAndTheImageAlike) {
    struct Case {
        const char* name;
        ImageFillMethod method;
        int origin;
        Rect screen;
        Rect uv;  // v from the top row
    };
    // A quarter of the 100 x 40 image is 25 units of width or 10 units of height. Since v counts
    // from the top row, the bottom fill shows screen y 0 to 10 but v 0.75 to 1, while the top fill
    // shows y 30 to 40 and v 0 to 0.25.
    const Case cases[] = {
        {"left", ImageFillMethod::Horizontal, 0, Rect(0, 0, 25, 40), Rect(0, 0, 0.25f, 1)},
        {"right", ImageFillMethod::Horizontal, 1, Rect(75, 0, 25, 40), Rect(0.75f, 0, 0.25f, 1)},
        {"bottom", ImageFillMethod::Vertical, 0, Rect(0, 0, 100, 10), Rect(0, 0.75f, 1, 0.25f)},
        {"top", ImageFillMethod::Vertical, 1, Rect(0, 30, 100, 10), Rect(0, 0, 1, 0.25f)},
    };
    Image* image = MakeImage(Rect(0.0f, 0.0f, 100.0f, 40.0f));
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.25f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        const std::vector<UiVertex> quad = Build(*image);
        ExpectRectNear(Bounds(quad), c.screen);
        ExpectRectNear(Bounds(quad, true), c.uv);
    }
}

TEST_F(UiRendererGeometryTest, RadialFillCoversItsShareOfASquareFromTheOrigin) {
    struct Case {
        float amount;
        Origin360 origin;
        bool clockwise;
    };
    // The amounts are multiples of an eighth on purpose. Each 45 degree wedge from the centre of
    // the 80 x 80 square covers 800 of its 6400 units, so there the share of the angle equals the
    // share of the area. Between those steps the two differ.
    const Case cases[] = {
        {0.125f, Origin360::Top, true},   {0.25f, Origin360::Top, true},
        {0.5f, Origin360::Bottom, false}, {0.625f, Origin360::Right, true},
        {0.875f, Origin360::Left, false},
    };
    Image* image = MakeImage(Rect(0.0f, 0.0f, 80.0f, 80.0f));
    image->SetType(ImageType::Filled);
    image->SetFillMethod(ImageFillMethod::Radial360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        image->SetFillAmount(c.amount);
        image->SetFillOrigin(static_cast<int>(c.origin));
        image->SetFillClockwise(c.clockwise);
        EXPECT_NEAR(Area(Build(*image)), c.amount * 6400.0f, 0.5f);
    }
    // An empty fill gives no vertices at all, not triangles without area.
    image->SetFillAmount(0.0f);
    EXPECT_TRUE(Build(*image).empty());
}

TEST_F(UiRendererGeometryTest, RadialFillTurnsTheWayItIsTold) {
    Image* image = MakeImage(Rect(0.0f, 0.0f, 80.0f, 40.0f));
    image->SetType(ImageType::Filled);
    image->SetFillMethod(ImageFillMethod::Radial360);
    image->SetFillOrigin(static_cast<int>(Origin360::Top));
    image->SetFillAmount(0.25f);

    image->SetFillClockwise(true);
    // A quarter turn from the top ends on the horizontal centre line, so the filled part is
    // exactly one quadrant of the 80 x 40 rect: the upper right when clockwise, the upper left
    // otherwise.
    ExpectRectNear(Bounds(Build(*image)), Rect(40.0f, 20.0f, 40.0f, 20.0f));
    image->SetFillClockwise(false);
    ExpectRectNear(Bounds(Build(*image)), Rect(0.0f, 20.0f, 40.0f, 20.0f));
}

TEST_F(UiRendererGeometryTest, TurnedRectIsDrawnTurned) {
    Image* image = MakeImage(Rect(100.0f, 100.0f, 100.0f, 50.0f));
    // The quarter turn takes an offset (x, y) from the pivot to (-y, x). The far corner at offset
    // (100, 50) lands at (-50, 100), so the image at pivot (100, 100) now spans x 50 to 100 and y
    // 100 to 200.
    image->GetTransform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, 90.0f));

    // Turned a quarter about its lower-left pivot, counter-clockwise.
    ExpectRectNear(Bounds(Build(*image)), Rect(50.0f, 100.0f, 50.0f, 100.0f));
}

TEST_F(UiRendererGeometryTest, PreserveAspectFitsTheSpriteInTheMiddle) {
    Image* image = MakeImage(Rect(0.0f, 0.0f, 100.0f, 100.0f));
    image->SetPreserveAspect(true);

    // A 2:1 sprite is limited by the width: 100 wide makes it 50 high, and the 50 units left over
    // are split into 25 below and 25 above. The 1:2 sprite does the same sideways.
    ExpectRectNear(Bounds(Build(*image, 200, 100)), Rect(0.0f, 25.0f, 100.0f, 50.0f));
    ExpectRectNear(Bounds(Build(*image, 50, 100)), Rect(25.0f, 0.0f, 50.0f, 100.0f));
    ExpectRectNear(Bounds(Build(*image)), Rect(0.0f, 0.0f, 100.0f, 100.0f));
}

TEST_F(UiRendererGeometryTest, CornerRadiusIsHeldBetweenSquareAndHalfTheShorterSide) {
    struct Case {
        float set;
        float drawn;
    };
    // The upper limit is 20, half of the 40 unit height, so 35 is cut to 20. NaN needs its own
    // case because comparisons with it are false, so it can slip through a simple clamp; it has to
    // come out as 0.
    const Case cases[] = {{0.0f, 0.0f},   {12.0f, 12.0f},
                          {20.0f, 20.0f}, {35.0f, 20.0f},
                          {-5.0f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    Image* image = MakeImage(Rect(10.0f, 20.0f, 100.0f, 40.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        image->SetCornerRadius(c.set);
        const std::vector<UiVertex> quad = Build(*image);
        ASSERT_EQ(quad.size(), 6u);
        for (const UiVertex& v : quad) {
            EXPECT_EQ(v.cornerRadius, c.drawn);
            EXPECT_EQ(v.shapeHalfSize, Vector2(50.0f, 20.0f));
        }
        // Measured from the rect's centre, in the rect's units.
        EXPECT_EQ(quad[0].shapePoint, Vector2(-50.0f, -20.0f));
        // Reads vertex 2 as the corner opposite vertex 0, so this test also fixes the order in
        // which the quad's vertices are written.
        EXPECT_EQ(quad[2].shapePoint, Vector2(50.0f, 20.0f));
    }
}

TEST_F(UiRendererGeometryTest, RoundedShapeIsTheWholeDrawnRectWhateverIsFilled) {
    Image* image = MakeImage(Rect(0.0f, 0.0f, 100.0f, 40.0f));
    image->SetCornerRadius(10.0f);
    image->SetType(ImageType::Filled);
    image->SetFillMethod(ImageFillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    for (const UiVertex& v : Build(*image)) {
        EXPECT_EQ(v.shapeHalfSize, Vector2(50.0f, 20.0f));
        // The fill ends at x = 25, which is 25 - 50 = -25 from the centre of the whole rect.
        // Because the half size stays that of the whole rect, the corners are rounded on the
        // image's outline and not on the cut edge.
        EXPECT_LE(v.shapePoint.x, -25.0f + 1e-4f);
    }

    // A sprite fitted into the middle rounds its own fitted rect.
    image->SetType(ImageType::Simple);
    image->SetPreserveAspect(true);
    for (const UiVertex& v : Build(*image, 10, 10)) {
        // The largest square inside 100 x 40 is 40 x 40, so half of it is 20 both ways, and the
        // corners lie 20 from the centre.
        EXPECT_EQ(v.shapeHalfSize, Vector2(20.0f, 20.0f));
        EXPECT_EQ(std::abs(v.shapePoint.x), 20.0f);
    }
}

TEST_F(UiRendererGeometryTest, TintIsTheColourFadedByItsCanvasGroups) {
    Image* image = MakeImage(Rect(0.0f, 0.0f, 10.0f, 10.0f));
    image->SetColor(Color(1.0f, 0.5f, 0.0f, 0.8f));
    image->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);

    const Color tint = UiRenderer::TintOf(*image);

    EXPECT_EQ(tint.r, 1.0f);
    EXPECT_EQ(tint.g, 0.5f);
    // Only alpha is scaled by the group, 0.8 * 0.5 = 0.4. That product may round, hence the float
    // comparison, while red and green are expected back unchanged.
    EXPECT_FLOAT_EQ(tint.a, 0.4f);
}

TEST_F(UiRendererGeometryTest, BlocksAreAlignedByTheirAnchor) {
    struct Case {
        TextAnchor anchor;
        Vector2 lowerLeft;
    };
    // A 20 x 10 block leaves 80 x 40 free in the 100 x 50 rect. Left and lower take none of it,
    // the middle takes half (40, 20), and right and upper take all of it (80, 40), with y counted
    // upwards.
    const Case cases[] = {
        {TextAnchor::UpperLeft, Vector2(0, 40)},   {TextAnchor::UpperRight, Vector2(80, 40)},
        {TextAnchor::MiddleLeft, Vector2(0, 20)},  {TextAnchor::MiddleCenter, Vector2(40, 20)},
        {TextAnchor::LowerCenter, Vector2(40, 0)}, {TextAnchor::LowerRight, Vector2(80, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_EQ(UiRenderer::AlignBlock(Rect(0, 0, 100, 50), Vector2(20, 10), c.anchor),
                  c.lowerLeft);
    }
}

TEST_F(UiRendererGeometryTest, InstallsItsOverlayDrawAndTakesItAwayAgain) {
    const std::unique_ptr<Renderer> renderer = Renderer::CreateNull();
    MakeImage(Rect(0.0f, 0.0f, 10.0f, 10.0f));
    {
        // The inner block ends the life of ui while the renderer still exists, which is what lets
        // the line after it see whether the overlay was taken out.
        const std::unique_ptr<UiRenderer> ui = UiRenderer::Install(*renderer);
        renderer->Render();
        EXPECT_EQ(ui->DrawCalls(), 0);
        EXPECT_EQ(renderer->Stats().drawCalls, 0);
    }
    // False means there was nothing left under this name to remove, so destroying ui had already
    // done it.
    EXPECT_FALSE(renderer->RemoveOverlayDraw(UiRenderer::kOverlayDrawName));
}

}  // namespace
}  // namespace engine
