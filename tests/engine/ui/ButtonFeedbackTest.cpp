// What a player sees of a press: a held button shrinks and comes back on release, and a panel
// eases into place each time it is shown.
#include <gtest/gtest.h>

#include "core/Time.hpp"
#include "engine/ui/UiScene.hpp"
#include "ui/Button.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UIPanel.hpp"

using namespace engine;

namespace {

TEST(ButtonFeedbackTest, AHeldButtonShrinksAndComesBackWhetherClickedOrNot) {
    uitest::UiScene ui;
    UIInputSystem input;
    SceneObject* o = ui.element("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    o->setLocalScale({2, 2, 1});
    auto* b = o->add<Button>();
    b->pressedScale = 0.9f;
    int clicks = 0;
    b->addListener([&] { ++clicks; });
    ui.scene.runStarts();
    Vec2 centre{960, 540}, away{10, 10};
    for (Vec2 releaseAt : {centre, away}) {
        input.pressAt(ui.scene, centre, 1);
        EXPECT_FLOAT_EQ(o->localScale().x, 1.8f);
        EXPECT_FLOAT_EQ(o->localScale().y, 1.8f);
        input.releaseAt(1, releaseAt);
        EXPECT_FLOAT_EQ(o->localScale().x, 2);
        EXPECT_FLOAT_EQ(o->localScale().z, 1);
    }
    EXPECT_EQ(clicks, 1);
    // Hidden while held (a press that changes the page): back to its size for its next showing.
    input.pressAt(ui.scene, centre, 1);
    o->setActive(false);
    EXPECT_FLOAT_EQ(o->localScale().x, 2);
}

TEST(ButtonFeedbackTest, APanelRisesIntoPlaceEachTimeItIsShown) {
    uitest::UiScene ui;
    SceneObject* o = ui.element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {800, 600});
    auto* panel = o->add<UIPanel>();
    auto* rect = o->get<UIRect>();
    ui.scene.runStarts();
    Time::unscaledDeltaTime = 0.02f;
    for (int showing = 0; showing < 2; ++showing) {
        o->setActive(false);
        o->setActive(true);
        EXPECT_TRUE(panel->moving());
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 50 + panel->offset.y);
        EXPECT_FLOAT_EQ(o->localScale().x, panel->startScale);
        float lastY = rect->anchoredPosition.y;
        for (int f = 0; f < 30; ++f) {
            ui.scene.update();
            EXPECT_GE(rect->anchoredPosition.y, lastY);  // never back down on the way up
            lastY = rect->anchoredPosition.y;
        }
        EXPECT_FALSE(panel->moving());
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 100);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 50);
        EXPECT_FLOAT_EQ(o->localScale().x, 1);
    }
}

}  // namespace
