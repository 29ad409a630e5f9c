// The game itself, headless on the fixture track with a pedal held from the first frame.
#include <gtest/gtest.h>

#include "game/app/GameProcess.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

TEST(VehicleProcessTest, HeldPedalsDriveTheJeepForwardAndBack) {
    struct Case {
        const char* pedals;
        float minTravel;  // signed distance from the start, in the driving direction
        float direction;
    };
    const Case cases[] = {{"gas", 300, 1}, {"reverse", 300, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pedals);
        TempDir dir;
        auto r = runGame(std::string("--scene TestTrack --hold ") + c.pedals +
                         " --frames 1500 --data-dir " + dir.str());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(r.report.is_object()) << r.output;
        const auto& v = r.report["vehicle"];
        ASSERT_TRUE(v.is_object()) << r.report.dump();
        EXPECT_EQ(v["name"], "Jeep");
        EXPECT_TRUE(v["wheelsAttached"].get<bool>());
        const float travel = (v["x"].get<float>() - v["startX"].get<float>()) * c.direction;
        EXPECT_GT(travel, c.minTravel) << v.dump();
        EXPECT_FLOAT_EQ(r.report["startX"].get<float>(), v["startX"].get<float>());
        EXPECT_LT(std::abs(v["angle"].get<float>()), 30) << "on its wheels at the end";
        if (c.direction > 0) EXPECT_GT(r.report["store"]["MaxSpeed"].get<float>(), 20);
    }
}

}  // namespace
