// The game itself, headless, with each of the ten vehicles chosen in the store: the level manager
// spawns that vehicle under its own key, and each one drives a level with the gas held.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameProcess.hpp"
#include "state/StoreKeys.hpp"

using game::keys::VehicleKeys;
using gametest::runGame;
using gametest::TempDir;

namespace {

// The chosen vehicle `index`, bought and not upgraded, in `scene` with the gas held.
gametest::RunResult driveChosen(int index, const std::string& scene, const std::string& more) {
    TempDir dir;
    return runGame("--store vehicle=" + std::to_string(index) + " --store " + VehicleKeys[index] +
                   "=10000 --scene " + scene + " --hold gas " + more + " --data-dir " + dir.str());
}

class VehicleLineupTest : public ::testing::TestWithParam<int> {};

TEST_P(VehicleLineupTest, TheChosenVehicleDrivesTheTestTrackUnderItsOwnKeyAndKeepsItsWheels) {
    auto r = driveChosen(GetParam(), "TestTrack", "--frames 1500");
    ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
    const auto& v = r.report["vehicle"];
    ASSERT_TRUE(v.is_object()) << r.report.dump();
    EXPECT_EQ(v["name"], VehicleKeys[GetParam()]);
    EXPECT_TRUE(v["wheelsAttached"].get<bool>()) << v.dump();
    EXPECT_GT(v["x"].get<float>() - v["startX"].get<float>(), 30) << v.dump();
}

TEST_P(VehicleLineupTest, GasHeldWinsTheFirstForestLevel) {
    auto r = driveChosen(GetParam(), "F0", "");
    ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_TRUE(r.report["signals"]["WinFlag.WIN"].get<bool>()) << r.report["vehicle"].dump();
    EXPECT_FALSE(r.report["signals"]["lose.Lose"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, VehicleLineupTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(VehicleKeys[info.param]);
                         });

}  // namespace
