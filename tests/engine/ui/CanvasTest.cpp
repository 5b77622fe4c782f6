/*
 * Checks the two jobs of a canvas: turning the screen size into a scale factor, and putting
 * graphics into drawing order. The scale tests feed screen sizes to a CanvasScaler, first on its
 * own and then attached to a canvas whose rectangles are compared in canvas units and in pixels.
 * The ordering tests build several canvases with boxes and compare the collected list, which runs
 * from the bottom graphic to the top one.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using testing::RectsNear;

class CanvasTest : public testing::UiTest {};

struct ScaleCase {
    const char* name;
    CanvasMatchMode mode;
    float match;
    Vector2 screen;
    float expected;
};

// The expected factors come from two ratios, width / 1080 and height / 1920. Expand takes the
// smaller: 1920x1080 gives 1.778 and 0.5625, so 0.5625. Shrink takes the larger. The match value
// runs from 0 for width to 1 for height; at 0.5, 2160x960 gives ratios 2 and 0.5, whose logarithms
// cancel out to a factor of 1, where a plain average would give 1.25. A width of 0 makes the
// smaller ratio 0.
const ScaleCase kScaleCases[] = {
    {"the reference screen", CanvasMatchMode::Expand, 0.0f, {1080, 1920}, 1.0f},
    {"the default window", CanvasMatchMode::Expand, 0.0f, {540, 960}, 0.5f},
    {"wider than 9:16 fits the height", CanvasMatchMode::Expand, 0.0f, {1200, 1920}, 1.0f},
    {"a landscape desktop fits the height", CanvasMatchMode::Expand, 0.0f, {1920, 1080}, 0.5625f},
    {"a tall phone fits the width", CanvasMatchMode::Expand, 0.0f, {1080, 2340}, 1.0f},
    {"shrink takes the larger ratio",
     CanvasMatchMode::Shrink,
     0.0f,
     {1200, 1920},
     1200.0f / 1080.0f},
    {"match width", CanvasMatchMode::MatchWidthOrHeight, 0.0f, {540, 1920}, 0.5f},
    {"match height", CanvasMatchMode::MatchWidthOrHeight, 1.0f, {540, 1920}, 1.0f},
    {"halfway blends in log space", CanvasMatchMode::MatchWidthOrHeight, 0.5f, {2160, 960}, 1.0f},
    {"an empty screen", CanvasMatchMode::Expand, 0.0f, {0, 1920}, 0.0f},
};

TEST_F(CanvasTest, ScalesTheReferenceResolutionToTheScreen) {
    CanvasScaler scaler;
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(c.name);
        scaler.SetScreenMatchMode(c.mode);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-5f);
    }
    scaler.SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(2.0f);
    // A negative factor is not taken over, so the 2.0 set before it stays, and in this mode the
    // screen size plays no part.
    scaler.SetScaleFactor(-1.0f);
    EXPECT_EQ(scaler.ScaleFactorFor(Vector2(333, 777)), 2.0f);
}

TEST_F(CanvasTest, TheAuthoredColumnIsThePillarBoxOnAWideScreen) {
    GameObject* canvasObject = MakeCanvas("Canvas");
    canvasObject->AddComponent<CanvasScaler>();
    const Canvas& canvas = *canvasObject->GetComponent<Canvas>();
    GameObject* column = MakeChild(canvasObject, "Column");
    RectTransform& columnRect = RectTransform::GetOrAdd(*column);
    columnRect.SetSizeDelta(Vector2(1080.0f, 1920.0f));

    Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    // The canvas keeps its size in its own units: 540 / 0.5 = 1080 by 960 / 0.5 = 1920, centred on
    // the origin.
    EXPECT_TRUE(RectsNear(canvasObject->GetComponent<RectTransform>()->Rect(),
                          Rect(-540, -960, 1080, 1920)));
    EXPECT_TRUE(RectsNear(columnRect.ScreenRect(), Rect(0, 0, 540, 960)));

    Screen::SetSize(1920, 1080);
    // The column is 607.5 pixels wide here, which leaves a bar of 656.25 pixels on either side.
    const float columnWidth = 1080.0f * 0.5625f;
    EXPECT_TRUE(RectsNear(columnRect.ScreenRect(),
                          Rect((1920.0f - columnWidth) / 2.0f, 0.0f, columnWidth, 1080.0f)));

    // Without an enabled scaler a canvas unit is a pixel.
    canvasObject->GetComponent<CanvasScaler>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
}

TEST_F(CanvasTest, NestedCanvasesDrawWithTheirParentsOrderUnlessOverridden) {
    GameObject* root = MakeCanvas("Root", 300);
    GameObject* nested = MakeChild(root, "Nested");
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    nestedCanvas->SetSortingOrder(900);
    EXPECT_TRUE(root->GetComponent<Canvas>()->IsRootCanvas());
    EXPECT_FALSE(nestedCanvas->IsRootCanvas());
    EXPECT_EQ(&nestedCanvas->RootCanvas(), root->GetComponent<Canvas>());
    // The nested canvas keeps its 900 but draws at the root's 300 until it overrides sorting.
    EXPECT_EQ(nestedCanvas->EffectiveSortingOrder(), 300);
    nestedCanvas->SetOverrideSorting(true);
    EXPECT_EQ(nestedCanvas->EffectiveSortingOrder(), 900);
}

TEST_F(CanvasTest, DrawOrderRunsBySortingOrderThenHierarchy) {
    GameObject* high = MakeCanvas("High", 10);
    GameObject* low = MakeCanvas("Low", 5);
    GameObject* overlay = MakeCanvas("Overlay", -100);
    GameObject* camera = MakeCanvas("Camera", 50, CanvasRenderMode::ScreenSpaceCamera);
    GameObject* world = MakeCanvas("World", 1000, CanvasRenderMode::WorldSpace);
    Graphic* highA = MakeBox(high, "HighA", Rect(0, 0, 10, 10))->GetComponent<Graphic>();
    GameObject* highB = MakeBox(high, "HighB", Rect(0, 0, 10, 10));
    Graphic* highBChild = MakeBox(highB, "HighBChild", Rect(0, 0, 10, 10))->GetComponent<Graphic>();
    Graphic* lowA = MakeBox(low, "LowA", Rect(0, 0, 10, 10))->GetComponent<Graphic>();
    Graphic* overlayA = MakeBox(overlay, "OverlayA", Rect(0, 0, 10, 10))->GetComponent<Graphic>();
    Graphic* cameraA = MakeBox(camera, "CameraA", Rect(0, 0, 10, 10))->GetComponent<Graphic>();
    // World-space canvases are not part of the screen list, so this box is missing from the
    // expected order despite its sorting order of 1000.
    MakeBox(world, "WorldA", Rect(0, 0, 10, 10));
    // A text is a graphic like any other; hidden and disabled ones are left out.
    Graphic* label = highB->AddComponent<Text>();
    MakeBox(high, "Hidden", Rect(0, 0, 10, 10))->SetActive(false);
    MakeBox(high, "Disabled", Rect(0, 0, 10, 10))->GetComponent<Graphic>()->SetEnabled(false);

    std::vector<Graphic*> order;
    Canvas::GetScreenGraphicsInDrawOrder(order);
    // Overlay canvases draw after camera canvases whatever their sorting orders.
    const std::vector<Graphic*> expected = {
        cameraA, overlayA, lowA, highA, highB->GetComponent<Image>(), label, highBChild};
    // Within the overlay canvases the orders run -100, 5, 10, though High was made first. On HighB
    // the image comes before the text added later, and both come before the child.
    EXPECT_EQ(order, expected);

    // A disabled canvas hides its whole tree.
    high->GetComponent<Canvas>()->SetEnabled(false);
    // The same vector is passed again; its old contents are replaced, not added to.
    Canvas::GetScreenGraphicsInDrawOrder(order);
    EXPECT_EQ(order, (std::vector<Graphic*>{cameraA, overlayA, lowA}));
}

}  // namespace
}  // namespace engine
