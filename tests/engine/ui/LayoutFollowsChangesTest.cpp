// A layout kept from frame to frame must show every change a script or a panel makes by the next
// computation. Each step changes the scene and compares the kept layout with one worked out from
// nothing on the same scene: the drawing order, every object's place and the hit test.
#include <functional>

#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "ui/Text.hpp"
#include "ui/UILayout.hpp"

using namespace engine;

namespace {

// After every change to a scene, the layout kept by the scene's service is computed again and
// compared with a new one that has no earlier state to rely on. Rectangles are compared field by
// field, since SDL_Rect has no equality of its own. The steps build on one another in a single
// scene, so the kept layout also has to survive combinations of changes. A last test checks
// opening and closing a panel against fixed results.
bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The kept layout and a fresh one agree on what is drawn, in which order, and where.
void expectSameAsFresh(Scene& scene, UILayout& kept, int w, int h) {
    kept.compute(w, h);
    // Built on the same scene but outside its services, so it doesn't replace the kept layout.
    UILayout fresh(scene);
    fresh.compute(w, h);
    // Stops before the loop could index past the shorter list. The assertion leaves only this
    // helper, so the caller goes on with its next step.
    ASSERT_EQ(kept.drawList().size(), fresh.drawList().size());
    for (std::size_t i = 0; i < fresh.drawList().size(); ++i) {
        const auto& a = kept.drawList()[i];
        const auto& b = fresh.drawList()[i];
        EXPECT_EQ(a.graphic, b.graphic) << "draw item " << i;
        EXPECT_TRUE(sameRect(a.node->screenBounds(), b.node->screenBounds())) << "draw item " << i;
        EXPECT_EQ(a.node->clipped, b.node->clipped) << "draw item " << i;
        // The clip rectangles are compared only when both are in use; a difference in the flag has
        // already been reported above.
        if (a.node->clipped && b.node->clipped) {
            EXPECT_TRUE(sameRect(a.node->clip, b.node->clip)) << "draw item " << i;
        }
    }
    scene.forEachObject([&](SceneObject& o) {
        const UINode* a = kept.node(&o);
        const UINode* b = fresh.node(&o);
        // Returns from the lambda for this object alone, and ensures that b is not null when a is
        // used below.
        ASSERT_EQ(a == nullptr, b == nullptr) << o.name;
        if (a) {
            EXPECT_TRUE(sameRect(a->screenBounds(), b->screenBounds())) << o.name;
        }
    });
    // At the starting size these points hit the centre button, the hud, an empty corner, and the
    // panel to the left of its button.
    for (Vec2 p : {Vec2(960, 540), Vec2(100, 100), Vec2(1800, 1000), Vec2(700, 540)})
        EXPECT_EQ(kept.hitTest(p), fresh.hitTest(p)) << p.x << "," << p.y;
}

TEST(LayoutFollowsChanges, EveryChangeShowsOnTheNextComputation) {
    uitest::UiScene ui;
    Scene& scene = ui.scene;
    SceneObject* hud = ui.element("Hud", {0, 1}, {0, 1}, {40, -40}, {300, 100});
    SceneObject* panel = ui.element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 500});
    SceneObject* button =
        ui.element("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}, panel);
    SceneObject* label =
        ui.element("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 60}, button, false);
    label->add<Text>()->text = "Resume";
    // Hidden before the first computation, so the kept layout begins with no nodes for the panel's
    // contents and must create them when it opens.
    panel->setActive(false);
    SceneObject* overlay = scene.createObject("Overlay");
    auto* overlayCanvas = overlay->add<Canvas>();
    SceneObject* banner = ui.element("Banner", {0.5f, 0}, {0.5f, 0}, {0, 20}, {600, 90}, overlay);
    // The steps capture these by reference, so the later change of screen size holds for all steps
    // after it.
    int w = 1920, h = 1080;
    auto& kept = scene.service<UILayout>();
    kept.compute(w, h);
    ASSERT_EQ(kept.node(button), nullptr);

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Order matters: each step starts from the scene the earlier ones left. Moving, turning,
    // scaling and clipping all happen while the panel is open, where a stale place would be
    // visible.
    const Step steps[] = {
        {"a panel opens", [&] { panel->setActive(true); }},
        {"its button moves",
         [&] {
             // Written straight into the field with no setter called, so the layout has to notice
             // the new value by itself.
             button->get<UIRect>()->anchoredPosition = {120, -60};
         }},
        {"its button grows",
         [&] {
             button->get<UIRect>()->sizeDelta = {260, 100};
         }},
        {"its button is anchored elsewhere",
         [&] {
             button->get<UIRect>()->setAnchor({0, 1});
         }},
        {"the panel turns", [&] { panel->setLocalEulerZ(30); }},
        {"the panel is scaled",
         [&] {
             panel->setLocalScale({0.5f, 0.5f, 1});
         }},
        {"the panel cuts its children", [&] { panel->get<UIRect>()->clipChildren = true; }},
        {"an image is switched off", [&] { button->get<Image>()->setEnabled(false); }},
        {"and on again", [&] { button->get<Image>()->setEnabled(true); }},
        {"a hit target stops taking presses", [&] { button->get<Image>()->raycastTarget = false; }},
        {"an element is added",
         [&] {
             // Added under a panel that is already turned, scaled and clipping, so the new node
             // must take on all three.
             ui.element("Extra", {1, 1}, {1, 1}, {-10, -10}, {120, 120}, panel);
         }},
        {"an image is added to an element", [&] { label->add<Image>(); }},
        {"siblings swap places", [&] { hud->setSiblingIndex(3); }},
        {"the overlay canvas sorts below", [&] { overlayCanvas->sortOrder = -1; }},
        {"and above", [&] { overlayCanvas->sortOrder = 5; }},
        {"the canvas matches width", [&] { ui.canvas->get<Canvas>()->matchWidthOrHeight = 0; }},
        {"the screen changes size", [&] { w = 2340, h = 1080; }},
        {"an element moves to the other canvas", [&] { hud->setParent(overlay, false); }},
        {"an element is destroyed",
         [&] {
             // Flushing completes the destruction before the comparison. The label is a child of
             // the button and goes with it, so no later step may use either pointer.
             scene.destroy(button);
             scene.flushDestroyed();
         }},
        {"a canvas is switched off", [&] { overlayCanvas->setEnabled(false); }},
        {"a canvas object is switched off", [&] { ui.canvas->setActive(false); }},
        {"both come back",
         [&] {
             // Both canvases went away one at a time and return together, so all their nodes have
             // to be built again in the right order.
             overlayCanvas->setEnabled(true);
             ui.canvas->setActive(true);
         }},
        {"the panel closes", [&] { panel->setActive(false); }},
        {"the banner is destroyed",
         [&] {
             scene.destroy(banner);
             scene.flushDestroyed();
         }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The change comes first and the kept layout is computed inside the helper, so nothing
        // else gets a chance to refresh it.
        s.change();
        expectSameAsFresh(scene, kept, w, h);
    }
}

// The case that goes wrong first when layout is kept: a panel opened by a button press is drawn
// and takes presses on the very next frame, and stops both once closed.
TEST(LayoutFollowsChanges, AnOpenedPanelIsDrawnAndHitAtOnce) {
    uitest::UiScene ui;
    SceneObject* panel = ui.element("Pause", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 500});
    SceneObject* resume =
        ui.element("Resume", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80}, panel);
    panel->setActive(false);
    auto& layout = ui.scene.service<UILayout>();
    layout.compute(1920, 1080);
    EXPECT_EQ(layout.hitTest({960, 540}), nullptr);
    panel->setActive(true);
    layout.compute(1920, 1080);
    // Both rectangles contain the centre; the child is drawn over its panel, so it takes the hit.
    EXPECT_EQ(layout.hitTest({960, 540}), resume);
    ASSERT_NE(layout.node(resume), nullptr);
    // One image for the panel and one for the button.
    EXPECT_EQ(layout.drawList().size(), 2u);
    panel->setActive(false);
    layout.compute(1920, 1080);
    EXPECT_EQ(layout.hitTest({960, 540}), nullptr);
    // Closing must remove the node as well as the drawing, or code asking for the button's place
    // would get an old one.
    EXPECT_EQ(layout.node(resume), nullptr);
    EXPECT_TRUE(layout.drawList().empty());
}

}  // namespace
