// The hazard fixture driven by the Jeep with gas held: every hazard acts on it on the way, and it
// comes out past the pusher in one piece.
#include <gtest/gtest.h>

#include "core/Report.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "vehicle/BackWheel.hpp"

using leveltest::LevelHarness;

namespace {

TEST(HazardTrackRunTest, GasHeldDrivesThroughEveryHazardToTheFinish) {
    LevelHarness h;
    ASSERT_TRUE(h.load("HazardTrack"));
    h.gas = true;
    bool inFluid = false;
    ASSERT_TRUE(h.runUntil(
        [&] {
            inFluid = inFluid || game::BackWheel::FluidsCollided;
            return game::WinFlag::WIN || game::lose::Lose;
        },
        60 * 50));
    EXPECT_TRUE(game::WinFlag::WIN);
    EXPECT_TRUE(inFluid);
    nlohmann::json report = engine::Report::build();
    for (const char* e :
         {"mudSplash", "waterSplash", "trampolineThrow", "pusherShove", "iceContact", "particles"})
        EXPECT_GT(report["events"][e].get<long>(), 0) << e;
    EXPECT_TRUE(report["vehicle"]["wheelsAttached"].get<bool>());
    EXPECT_GT(report["vehicle"]["x"].get<float>(), h.find("Pusher")->position().x);
}

}  // namespace
