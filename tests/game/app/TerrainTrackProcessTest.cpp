// The level generator's terrain pieces with the physics, through the real executable: on
// TerrainTrack (tools/levelgen/terraintrack.py: a crest, washboard, a ledge, a gap, a kicker
// over a falling slope, a pit) the autopilot wins on the Jeep at upgrade 0 and flips on the
// kicker's flight, while holding pedals down loses: the gas alone turns the Jeep over on the
// first pieces, gas and boost stop it at the ledge, which only a jump takes.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameProcess.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

// Where the pieces begin (terraintrack.py prints them).
constexpr float Ledge = 449, Finish = 1269;

nlohmann::json run(const std::string& driver) {
    TempDir dir;
    auto r = runGame("--data-dir " + dir.str() + " --scene TerrainTrack " + driver);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    return r.report;
}

bool won(const nlohmann::json& r) {
    return r["run"]["MissionStatusText"] == "Mission Completed";
}

TEST(TerrainTrackProcessTest, TheAutopilotDrivesEveryPieceAndFlipsOnTheLongFlight) {
    nlohmann::json r = run("--autopilot");
    EXPECT_TRUE(won(r));
    EXPECT_GE(r["store"]["BackFlipsCount"].get<int>(), 1);
}

TEST(TerrainTrackProcessTest, HeldPedalsLoseBeforeTheLedgeOrAtIt) {
    for (const char* pedals : {"gas", "gas,boost"}) {
        nlohmann::json r = run(std::string("--hold ") + pedals);
        EXPECT_FALSE(won(r)) << pedals;
        EXPECT_LT(r["vehicle"]["x"].get<float>(), Ledge) << pedals;
        EXPECT_LT(r["vehicle"]["x"].get<float>(), Finish) << pedals;
    }
}

}  // namespace
