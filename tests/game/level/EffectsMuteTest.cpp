// Muting sound effects silences every effect source a level has, the ones made on the way (a
// coin's pick-up sound, a hazard's) included, and unmuting brings them back within a frame.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioSource.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/GameCanvas.hpp"

using leveltest::LevelHarness;

namespace {

bool isMusic(const engine::AudioSource& s) {
    return s.clipName().rfind("music_", 0) == 0;
}

// Effect sources that do not follow the flag, by object path and clip.
std::vector<std::string> effectsNotMuted(engine::Scene& scene, bool muted) {
    std::vector<std::string> out;
    scene.forEachObject([&](engine::SceneObject& o) {
        for (auto* s : o.getAll<engine::AudioSource>())
            if (!isMusic(*s) && s->mute() != muted) out.push_back(o.path() + " " + s->clipName());
    });
    return out;
}

TEST(EffectsMuteTest, EveryEffectSourceOfALevelFollowsTheEffectsFlag) {
    for (const char* level : {"F0", "HazardTrack"}) {
        LevelHarness h;
        ASSERT_TRUE(h.load(level));
        game::GameCanvas::Mute_SE = true;
        h.gas = true;
        // Drive until the first coin's pick-up sound plays.
        ASSERT_TRUE(h.runUntil(
            [&] {
                bool coinSound = false;
                h.scene().forEachObject(
                    [&](engine::SceneObject& o) { coinSound |= o.name == "CoinSound(Clone)"; });
                return coinSound;
            },
            1500))
            << level;
        h.frame();
        EXPECT_EQ(effectsNotMuted(h.scene(), true), std::vector<std::string>{}) << level;
        game::GameCanvas::Mute_SE = false;
        h.frame();
        EXPECT_EQ(effectsNotMuted(h.scene(), false), std::vector<std::string>{}) << level;
    }
}

}  // namespace
