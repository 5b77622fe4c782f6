/*
 * Checks how RectTransform turns anchors, pivot, position and size into a local rect, a screen
 * rect and world corners, and how it maps screen points back. Most tests hang objects under an
 * overlay canvas filling the 1080 x 1920 screen, so expected values can be worked out in pixels
 * from the lower-left corner. Rotation and scale are set on the Transform, the layout values on
 * the RectTransform, and the results must combine both. Rects with no place on the screen are
 * covered as well.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/math/Quat.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using testing::RectsNear;

class RectTransformTest : public testing::UiTest {};

// One set of layout inputs with two expected results. The local rect is measured from the pivot,
// so its corner is minus pivot times size; the screen rect is measured from the lower-left corner
// of the screen. For "a bottom bar" the width is 1080 - 100 = 980, the pivot stands at (540, 50),
// and the left edge is 540 - 490 = 50.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Rect expectedLocal;
    Rect expectedScreen;
};

// The canvas covers the 1080 x 1920 screen one unit to a pixel.
const LayoutCase kLayoutCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {-50, -25, 100, 50},
     {490, 935, 100, 50}},
    {"pivot at the lower-left corner",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {10, 20},
     {100, 50},
     {0, 0, 100, 50},
     {550, 980, 100, 50}},
    {"stretched over the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {-540, -960, 1080, 1920},
     {0, 0, 1080, 1920}},
    {"stretched with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, -30},
     {-40, -100},
     {-520, -910, 1040, 1820},
     {20, 20, 1040, 1820}},
    {"hung from the upper-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {200, 100},
     {-200, -100, 200, 100},
     {870, 1810, 200, 100}},
    {"a horizontal band",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 80},
     {-540, -40, 1080, 80},
     {0, 920, 1080, 80}},
    {"a bottom bar",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 50},
     {-100, 200},
     {-490, 0, 980, 200},
     {50, 50, 980, 200}},
};

TEST_F(RectTransformTest, LaysOutAgainstTheCanvas) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* child = MakeChild(canvas, "Child");
    RectTransform& rect = RectTransform::GetOrAdd(*child);
    // One rect serves all the cases, so each must set all five inputs; one left out would keep its
    // value from the case before.
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        EXPECT_TRUE(RectsNear(rect.Rect(), c.expectedLocal));
        EXPECT_TRUE(RectsNear(rect.ScreenRect(), c.expectedScreen));
    }
}

TEST_F(RectTransformTest, ChildrenHangFromTheirParentRectNotItsPivot) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeChild(canvas, "Panel");
    RectTransform& panelRect = RectTransform::GetOrAdd(*panel);
    // The anchors are left at their default, the centre of the canvas. With a lower-left pivot the
    // panel's corner is therefore at (540 + 100, 960 + 100) = (640, 1060).
    panelRect.SetPivot(Vector2(0.0f, 0.0f));
    panelRect.SetAnchoredPosition(Vector2(100.0f, 100.0f));
    panelRect.SetSizeDelta(Vector2(400.0f, 300.0f));
    // A plain object in between is no rect; the child lays out against the panel.
    GameObject* holder = MakeChild(panel, "Holder");
    GameObject* title = MakeChild(holder, "Title");
    RectTransform& titleRect = RectTransform::GetOrAdd(*title);
    // The title hangs from the middle of the panel's upper edge, at (640 + 200, 1060 + 300) =
    // (840, 1360). Its own upper edge is 10 lower, at 1350, which puts its lower-left corner at
    // (790, 1300).
    titleRect.SetAnchorMin(Vector2(0.5f, 1.0f));
    titleRect.SetAnchorMax(Vector2(0.5f, 1.0f));
    titleRect.SetPivot(Vector2(0.5f, 1.0f));
    titleRect.SetAnchoredPosition(Vector2(0.0f, -10.0f));
    titleRect.SetSizeDelta(Vector2(100.0f, 50.0f));

    EXPECT_EQ(titleRect.ParentRect(), &panelRect);
    EXPECT_TRUE(RectsNear(panelRect.ScreenRect(), Rect(640, 1060, 400, 300)));
    EXPECT_TRUE(RectsNear(titleRect.ScreenRect(), Rect(790, 1300, 100, 50)));

    // Resizing the parent moves the anchored child with it.
    panelRect.SetSizeDelta(Vector2(400.0f, 500.0f));
    // The panel grows upwards from its lower-left pivot, so its upper edge and the title both rise
    // by 200.
    EXPECT_TRUE(RectsNear(titleRect.ScreenRect(), Rect(790, 1500, 100, 50)));
}

TEST_F(RectTransformTest, TurnsAndScalesAboutThePivotWithTheTransform) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* bar = MakeChild(canvas, "Bar");
    RectTransform& rect = RectTransform::GetOrAdd(*bar);
    // The bar is centred at (540, 960), covering x 440 to 640 and y 910 to 1010 before the turn.
    // The quarter turn swaps its width and height about that centre.
    rect.SetSizeDelta(Vector2(200.0f, 100.0f));
    bar->GetTransform().SetLocalRotation(Quat::AngleAxis(90.0f, Vector3(0, 0, 1)));

    EXPECT_TRUE(RectsNear(rect.ScreenRect(), Rect(490, 860, 100, 200)));
    // Inside the unturned bar but outside the turned one, and the other way round.
    EXPECT_FALSE(rect.ContainsScreenPoint(Vector2(620.0f, 960.0f)));
    // This point is 80 above the centre: beyond the unturned half height of 50, but within the
    // turned half height of 100.
    EXPECT_TRUE(rect.ContainsScreenPoint(Vector2(540.0f, 1040.0f)));

    // A positive turn is counter-clockwise: from a lower-left pivot the rect swings to the left.
    rect.SetPivot(Vector2(0.0f, 0.0f));
    EXPECT_TRUE(RectsNear(rect.ScreenRect(), Rect(440, 960, 100, 200)));

    // At 45 degrees the corners of the bounds are empty.
    rect.SetPivot(Vector2(0.5f, 0.5f));
    rect.SetSizeDelta(Vector2(100.0f, 100.0f));
    bar->GetTransform().SetLocalRotation(Quat::AngleAxis(45.0f, Vector3(0, 0, 1)));
    const Rect bounds = rect.ScreenRect();
    // The screen rect is the upright box around the turned square, so its side is the diagonal,
    // about 141.4. Containment must test the square itself and not this box.
    EXPECT_NEAR(bounds.width, 100.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_FALSE(rect.ContainsScreenPoint(Vector2(bounds.XMin() + 5.0f, bounds.YMin() + 5.0f)));
    // Five pixels below the top of the box, on the centre line, is just inside the square's upper
    // corner.
    EXPECT_TRUE(rect.ContainsScreenPoint(Vector2(540.0f, bounds.YMax() - 5.0f)));

    // The turn is taken off first so that the scale is seen alone: 100 x 100 becomes 200 x 50
    // about the centre.
    bar->GetTransform().SetLocalRotation(Quat::Identity());
    bar->GetTransform().SetLocalScale(Vector3(2.0f, 0.5f, 1.0f));
    EXPECT_TRUE(RectsNear(rect.ScreenRect(), Rect(440, 935, 200, 50)));
}

// The dial's centre is (540, 960). The needle's offset of (150, 0) turns into (0, 150), which puts
// its centre at (540, 1110), and its 20 x 10 size shows as 10 x 20.
TEST_F(RectTransformTest, ParentTurnsCarryTheirChildren) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* dial = MakeChild(canvas, "Dial");
    RectTransform::GetOrAdd(*dial).SetSizeDelta(Vector2(400.0f, 400.0f));
    dial->GetTransform().SetLocalRotation(Quat::AngleAxis(90.0f, Vector3(0, 0, 1)));
    GameObject* needle = MakeChild(dial, "Needle");
    RectTransform& needleRect = RectTransform::GetOrAdd(*needle);
    needleRect.SetAnchoredPosition(Vector2(150.0f, 0.0f));
    needleRect.SetSizeDelta(Vector2(20.0f, 10.0f));
    // 150 units right of the dial's centre, turned a quarter left: 150 above it, standing up.
    EXPECT_TRUE(RectsNear(needleRect.ScreenRect(), Rect(535, 1100, 10, 20)));
}

TEST_F(RectTransformTest, MapsScreenPointsIntoTheRectsOwnSpace) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* child = MakeChild(canvas, "Child");
    RectTransform& rect = RectTransform::GetOrAdd(*child);
    // The pivot now stands at (640, 960) on the screen, so the point tested below is 40 pixels
    // straight above it.
    rect.SetAnchoredPosition(Vector2(100.0f, 0.0f));
    child->GetTransform().SetLocalRotation(Quat::AngleAxis(90.0f, Vector3(0, 0, 1)));
    child->GetTransform().SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));

    Vector2 local;
    ASSERT_TRUE(
        RectTransform::ScreenPointToLocalPointInRectangle(rect, Vector2(640.0f, 1000.0f), local));
    // 40 px above the pivot is +x after the quarter turn, halved by the scale.
    EXPECT_NEAR(local.x, 20.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);

    // With a width scaled to zero many local points share one screen point, so there is no way
    // back. The mapping must report failure, and even the pivot's own position does not count as
    // inside.
    child->GetTransform().SetLocalScale(Vector3(0.0f, 1.0f, 1.0f));
    EXPECT_FALSE(
        RectTransform::ScreenPointToLocalPointInRectangle(rect, Vector2(640.0f, 1000.0f), local));
    EXPECT_FALSE(rect.ContainsScreenPoint(Vector2(640.0f, 960.0f)));
}

TEST_F(RectTransformTest, RectsOffScreenAreNeverHit) {
    // Three ways of having no place on the screen: a rect under no canvas, a world-space canvas,
    // and a child of such a canvas.
    GameObject* loose = GameObject::Create("Loose");
    RectTransform& looseRect = RectTransform::GetOrAdd(*loose);
    GameObject* world = MakeCanvas("World", 0, CanvasRenderMode::WorldSpace);
    RectTransform& worldRect = *world->GetComponent<RectTransform>();
    worldRect.SetSizeDelta(Vector2(4.0f, 2.0f));
    GameObject* label = MakeChild(world, "Label");
    RectTransform& labelRect = RectTransform::GetOrAdd(*label);
    Vector2 local;
    for (RectTransform* rect : {&looseRect, &worldRect, &labelRect}) {
        EXPECT_FALSE(rect->IsOnScreen());
        // This compares exactly, since the result has to be the default rect and not merely a tiny
        // one.
        EXPECT_EQ(rect->ScreenRect(), Rect());
        EXPECT_FALSE(rect->ContainsScreenPoint(Vector2(540.0f, 960.0f)));
        EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(
            *rect, Vector2(540.0f, 960.0f), local));
    }
    // A world-space canvas keeps its own size, and its corners follow its Transform.
    world->GetTransform().SetLocalPosition(Vector3(10.0f, 0.0f, 5.0f));
    // The size set above is in world units. With a centred pivot the corners lie 2 and 1 units
    // from (10, 0, 5), at the Transform's own depth.
    EXPECT_TRUE(RectsNear(worldRect.Rect(), Rect(-2, -1, 4, 2)));
    const auto corners = worldRect.GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(8.0f, -1.0f, 5.0f));
    EXPECT_EQ(corners[2], Vector3(12.0f, 1.0f, 5.0f));
}

TEST_F(RectTransformTest, WorldCornersRunClockwiseFromTheLowerLeft) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform& rect = Place(MakeChild(canvas, "Child"), Rect(10, 20, 30, 40));
    // The order matters to callers that index the array: lower left, upper left, upper right,
    // lower right. Opposite corners are therefore 0 and 2.
    const auto corners = rect.GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(10, 20, 0));
    EXPECT_EQ(corners[1], Vector3(10, 60, 0));
    EXPECT_EQ(corners[2], Vector3(40, 60, 0));
    EXPECT_EQ(corners[3], Vector3(40, 20, 0));
}

TEST_F(RectTransformTest, SizesAlongAnAxisAndMovesSingleCorners) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* child = MakeChild(canvas, "Child");
    RectTransform& rect = RectTransform::GetOrAdd(*child);
    rect.SetAnchorMin(Vector2(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2(0.5f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    // An assertion that stops the test, as all the numbers that follow start from this rect.
    ASSERT_TRUE(RectsNear(rect.ScreenRect(), Rect(0, 0, 540, 1920)));

    // The anchors span 540, so a width of 300 needs a size delta of 300 - 540 = -240. The pivot is
    // at x 270, which gives a left edge of 270 - 150 = 120.
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.0f);
    EXPECT_FLOAT_EQ(rect.SizeDelta().x, -240.0f);
    EXPECT_TRUE(RectsNear(rect.ScreenRect(), Rect(120, 0, 300, 1920)));  // the pivot stays

    // The offsets run from the lower and upper anchors to the matching corners. Moving the
    // lower-left corner to (20, 100) leaves the upper-right one at (420, 1920), hence 400 x 1820.
    rect.SetOffsetMin(Vector2(20.0f, 100.0f));
    EXPECT_TRUE(RectsNear(rect.ScreenRect(), Rect(20, 100, 400, 1820)));
    // The upper anchor is at (540, 1920), so the corner goes to (540, 1870) and the lower-left one
    // stays where it was put.
    rect.SetOffsetMax(Vector2(0.0f, -50.0f));
    EXPECT_TRUE(RectsNear(rect.ScreenRect(), Rect(20, 100, 520, 1770)));
    EXPECT_EQ(rect.OffsetMin(), Vector2(20.0f, 100.0f));
    EXPECT_EQ(rect.OffsetMax(), Vector2(0.0f, -50.0f));
}

}  // namespace
}  // namespace engine
