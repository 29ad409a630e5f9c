// Canvas scaling from the reference resolution and anchored placement, across screen shapes.
#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "ui/UILayout.hpp"

using namespace engine;

namespace {

// The tests check the canvas scale factor against a table, then place elements on a scene's canvas
// and compare the rectangle each one covers on the screen. Elements are described in reference
// units with y up, while the results are pixels with y down from the top left. The layout service
// shows a change only after compute is called with a screen size, so each test changes the scene,
// computes, and then asks for nodes.
struct ScaleCase {
    int width, height;
    float match;
    float expected;
};

// A match of 0 takes the width ratio and 1 the height ratio. For 1920x540 at 0.5 the ratios are 1
// and 0.5, which blend to the square root of 0.5, 0.7071, and not to their mean, 0.75.
TEST(CanvasScale, BlendsWidthAndHeightRatiosGeometrically) {
    const ScaleCase cases[] = {
        {1920, 1080, 1, 1.0f},           {1280, 720, 1, 2.0f / 3},
        {2340, 1080, 1, 1.0f},           {2340, 1080, 0, 1.21875f},
        {2560, 1440, 0.5f, 4.0f / 3},    {1920, 540, 0.5f, 0.70710678f},
        {3840, 1080, 0.5f, 1.41421356f}, {800, 600, 0, 0.41666667f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::scaleFactor({float(c.width), float(c.height)}, {1920, 1080}, c.match),
                    c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
}

struct PlaceCase {
    const char* what;
    int width, height;
    Vec2 anchor, pivot, pos, size;
    SDL_Rect expected;  // screen pixels
};

// Match height: controls keep their height in pixels per reference unit; corners stay corners.
TEST(CanvasLayout, PinnedElementsLandAtTheirCornersOnEveryScreen) {
    // At 1280x720 the scale is 2/3: the gas margins of 60 and 44 become 40 and 29 pixels, and its
    // size of 250 by 320 becomes 167 by 213.
    const PlaceCase cases[] = {
        {"gas, 16:9 720p",
         1280,
         720,
         {1, 0},
         {1, 0},
         {-60, 44},
         {250, 320},
         {1280 - 40 - 167, 720 - 29 - 213, 167, 213}},
        {"gas, 19.5:9",
         2340,
         1080,
         {1, 0},
         {1, 0},
         {-60, 44},
         {250, 320},
         {2340 - 60 - 250, 1080 - 44 - 320, 250, 320}},
        {"timer, 19.5:9", 2340, 1080, {0, 1}, {0, 1}, {44, -36}, {300, 100}, {44, 36, 300, 100}},
        {"title, 4:3",
         1024,
         768,
         {0.5f, 1},
         {0.5f, 1},
         {0, -30},
         {600, 112},
         {512 - 213, 21, 427, 80}},
        {"centre, 1080p",
         1920,
         1080,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 0},
         {200, 100},
         {960, 490, 200, 100}},
    };
    for (const auto& c : cases) {
        uitest::UiScene ui(c.width, c.height);
        SceneObject* e = ui.element("E", c.anchor, c.pivot, c.pos, c.size);
        auto& layout = ui.scene.service<UILayout>();
        layout.compute(c.width, c.height);
        SDL_Rect got = layout.node(e)->screenBounds();
        // One pixel of tolerance absorbs the rounding of scaled edges, such as 29.33 or 166.67.
        EXPECT_NEAR(got.x, c.expected.x, 1) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1) << c.what;
        EXPECT_NEAR(got.w, c.expected.w, 1) << c.what;
        EXPECT_NEAR(got.h, c.expected.h, 1) << c.what;
    }
}

TEST(CanvasLayout, StretchedChildrenFollowTheirParentsSizeScaleAndRotation) {
    uitest::UiScene ui(1920, 1080);
    SceneObject* panel = ui.element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    SceneObject* fill = ui.element("Fill", {0, 0}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, panel);
    auto* r = fill->get<UIRect>();
    r->anchorMax = {1, 1};  // stretched with a 10-unit inset on every side
    auto& layout = ui.scene.service<UILayout>();
    layout.compute(1920, 1080);
    SDL_Rect inset = layout.node(fill)->screenBounds();
    // With stretched anchors the size is added to the parent's: 400 - 20 gives 380 and 200 - 20
    // gives 180. The panel's left edge is at 960 - 200 = 760.
    EXPECT_EQ(inset.x, 760 + 10);
    EXPECT_EQ(inset.w, 380);
    EXPECT_EQ(inset.h, 180);

    panel->setLocalScale({2, 2, 1});
    layout.compute(1920, 1080);
    EXPECT_EQ(layout.node(fill)->screenBounds().w, 760);

    // A quarter turn makes the wide inset tall on the screen.
    panel->setLocalScale({1, 1, 1});
    panel->setLocalEulerZ(90);
    layout.compute(1920, 1080);
    SDL_Rect turned = layout.node(fill)->screenBounds();
    EXPECT_NEAR(turned.w, 180, 1);
    EXPECT_NEAR(turned.h, 380, 1);
    // The turned inset reaches 190 pixels above and below the centre but only 90 to each side, so
    // 150 is inside downwards and outside to the right.
    EXPECT_TRUE(layout.node(fill)->contains({960, 540 + 150}));
    EXPECT_FALSE(layout.node(fill)->contains({960 + 150, 540}));
}

TEST(CanvasLayout, InactiveObjectsAreNeitherLaidOutNorDrawn) {
    uitest::UiScene ui;
    SceneObject* panel = ui.element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    SceneObject* child = ui.element("Child", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}, panel);
    panel->setActive(false);
    auto& layout = ui.scene.service<UILayout>();
    layout.compute(1920, 1080);
    // The child itself is still active; its hidden parent is enough to leave it without a node.
    EXPECT_EQ(layout.node(child), nullptr);
    EXPECT_TRUE(layout.drawList().empty());
}

}  // namespace
