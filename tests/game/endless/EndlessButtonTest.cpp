// The endless buttons under the world cards: open once the world's first level is won, and then
// they load the world's endless track or the day's.
#include "endless/EndlessButton.hpp"

#include <gtest/gtest.h>

#include "game/level/LevelHarness.hpp"
#include "ui/Button.hpp"

TEST(EndlessButtonTest, OpensOnceTheWorldsFirstLevelIsWonAndLoadsItsTrack) {
    struct Case {
        int caveReached;
        const char* button;
        const char* sceneAfter;
    } cases[] = {
        {0, "EndlessCave", "MainMenu"},
        {0, "EndlessCaveDaily", "MainMenu"},
        {1, "EndlessCave", "EndlessCave"},
        {1, "EndlessCaveDaily", "EndlessCaveDaily"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" with CaveLVLReached ") +
                     std::to_string(c.caveReached));
        leveltest::LevelHarness h;
        h.store().setInt("ForestLVLReached", 1);  // another world's progress opens nothing here
        h.store().setInt("CaveLVLReached", c.caveReached);
        ASSERT_TRUE(h.load("MainMenu"));
        h.frames(2);
        engine::SceneObject* o = h.find(std::string("MenuCanvas/LvlsPanel/") + c.button);
        ASSERT_TRUE(o);
        o->parent()->setActive(true);  // the world selection shown
        h.frames(2);
        auto* button = o->get<game::EndlessButton>();
        ASSERT_TRUE(button);
        EXPECT_EQ(o->get<engine::Button>()->interactable, c.caveReached > 0);
        EXPECT_EQ(h.find(std::string("MenuCanvas/LvlsPanel/") + c.button + "/Lock")->activeSelf(),
                  c.caveReached == 0);
        button->Play();
        h.frames(2);
        EXPECT_EQ(h.engine().activeSceneName(), c.sceneAfter);
    }
}
