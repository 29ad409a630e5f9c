// Every level of the four worlds as the catalogue holds it: it loads with its vehicle, finish flag
// and world music, allows some time, and its next-level button leads to a level the game has
// (hidden in a world's last level).
#include <set>
#include <string>

#include "audio/AudioSource.hpp"
#include "engine/CaseName.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/WinFlag.hpp"
#include "ui/Button.hpp"

using leveltest::LevelHarness;

namespace {

// One row per world. A level's name is `letter` followed by an index from 0 to levels - 1, so 'F'
// with 10 covers F0 to F9.
struct WorldCase {
    const char* name;
    char letter;
    int levels;
    const char* music;
};

class LevelCatalogueTest : public ::testing::TestWithParam<WorldCase> {};

TEST_P(LevelCatalogueTest, EachLevelLoadsWithItsFinishItsMusicAndANextLevelThatExists) {
    const WorldCase& w = GetParam();
    for (int i = 0; i < w.levels; ++i) {
        std::string name = std::string(1, w.letter) + std::to_string(i);
        SCOPED_TRACE(name);
        // Built inside the loop so that each level starts with an empty store and reset run state,
        // with nothing carried over from the level before it.
        LevelHarness h;
        ASSERT_TRUE(h.load(name));
        h.frame();
        EXPECT_NE(h.tagged("BackWheel"), nullptr);
        game::WinFlag* flag = game::WinFlag::current();
        ASSERT_NE(flag, nullptr);
        EXPECT_GT(flag->TimeAlowed, 0.5f);
        EXPECT_EQ(h.find("LevelManager")->get<engine::AudioSource>()->clipName(), w.music);
        // With 9 levels the last index is 8: C8 must hide its button, and no scene C9 is looked
        // up.
        bool last = i == w.levels - 1;
        EXPECT_EQ(flag->NextButton->object().activeSelf(), !last);
        if (!last)
            EXPECT_TRUE(h.content().isKnownScene(std::string(1, w.letter) + std::to_string(i + 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, LevelCatalogueTest,
                         ::testing::Values(WorldCase{"Forest", 'F', 10, "music_forest"},
                                           WorldCase{"Cave", 'C', 9, "music_cave"},
                                           WorldCase{"Ice", 'I', 9, "music_ice"},
                                           WorldCase{"Desert", 'D', 9, "music_desert"}),
                         enginetest::CaseName());

// Reads the scene data without loading a level. Each track's point list goes into a set as text,
// so two identical tracks collapse into one entry and the set ends up smaller than the number of
// levels.
TEST(LevelCatalogueTest, NoTwoLevelsOfAWorldShareATrack) {
    LevelHarness h;
    for (char world : {'F', 'C', 'I', 'D'}) {
        std::set<std::string> tracks;
        // The level counts are written out again here and in the final check, apart from the
        // WorldCase rows, so a world that gains a level needs all three places changed.
        for (int i = 0; i < (world == 'F' ? 10 : 9); ++i) {
            const auto& scene = h.content().sceneJson(std::string(1, world) + std::to_string(i));
            for (const auto& o : scene["objects"])
                if (o.value("name", "") == "Track")
                    tracks.insert(o["components"][0]["points"].dump());
        }
        EXPECT_EQ(tracks.size(), world == 'F' ? 10u : 9u) << world;
    }
}

}  // namespace
