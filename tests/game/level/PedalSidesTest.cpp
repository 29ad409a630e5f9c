// Left-handed pedals: every control of the pedals' canvas goes to the mirrored place across the
// screen, so gas and the thumb buttons sit on the left and reverse on the right.
#include <gtest/gtest.h>

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "level/PedalSides.hpp"
#include "ui/UIRect.hpp"

TEST(PedalSides, MirroringPutsEachControlAtItsPlaceAcrossTheScreen) {
    engine::Scene scene("Pedals", nullptr);
    engine::SceneObject* pedals = scene.createObject("Pedals");
    struct Case {
        const char* name;
        engine::Vec2 anchor, pivot, position;  // before
        float anchorX, pivotX, positionX;      // after
    };
    const Case cases[] = {{"GasPedal", {1, 0}, {1, 0}, {-70, 40}, 0, 0, 70},
                          {"ReversePedal", {0, 0}, {0, 0}, {70, 40}, 1, 1, -70},
                          {"JumpTrack", {1, 0}, {0.5f, 0.5f}, {-470, 200}, 0, 0.5f, 470}};
    for (const Case& c : cases) {
        auto* r = scene.createObject(c.name, pedals)->add<engine::UIRect>();
        r->setAnchor(c.anchor);
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
    }
    game::PedalSides::mirror(*pedals);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto* r = pedals->children()[i]->get<engine::UIRect>();
        EXPECT_FLOAT_EQ(r->anchorMin.x, c.anchorX) << c.name;
        EXPECT_FLOAT_EQ(r->anchorMax.x, c.anchorX) << c.name;
        EXPECT_FLOAT_EQ(r->pivot.x, c.pivotX) << c.name;
        EXPECT_FLOAT_EQ(r->anchoredPosition.x, c.positionX) << c.name;
        EXPECT_FLOAT_EQ(r->anchoredPosition.y, c.position.y) << c.name << ": heights stay";
    }
}
