// The restart prompt of a stuck vehicle, through the real executable: StuckPit's sheer pit traps
// the vehicle with the gas held; four seconds of game time without headway bring up the prompt,
// and R (as a tap would) restarts the level.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameProcess.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

// With the gas held from the first frame the vehicle is in the pit and still by frame 150.
const std::string InThePit = "--scene StuckPit --fixed-frame-time 0.02 --hold gas";

nlohmann::json run(const std::string& args) {
    TempDir dir;
    auto r = runGame("--data-dir " + dir.str() + " " + args);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(r.report.is_object()) << r.output;
    return r.report;
}

bool promptShows(const nlohmann::json& report) {
    return report["ui"]["texts"].contains("StuckText");
}

TEST(StuckProcessTest, AVehicleTrappedInAPitIsOfferedARestartOnlyAfterFourStillSeconds) {
    struct Case {
        const char* what;
        std::string args;
        bool prompt;
    } cases[] = {
        {"still for under four seconds", InThePit + " --frames 300", false},
        {"still for over four seconds", InThePit + " --frames 400", true},
        {"never driven", "--scene StuckPit --fixed-frame-time 0.02 --frames 400", false},
    };
    for (const auto& c : cases) {
        nlohmann::json r = run(c.args);
        EXPECT_EQ(r["run"]["stuckPrompt"], c.prompt) << c.what;
        EXPECT_EQ(promptShows(r), c.prompt) << c.what;
        EXPECT_FALSE(r["run"]["panelShown"].get<bool>()) << c.what << ": the run goes on";
    }
}

TEST(StuckProcessTest, RTakesThePromptAndRestartsTheLevel) {
    nlohmann::json r = run(InThePit + " --frames 420 --keys 400:R");
    EXPECT_EQ(r["run"]["scene"], "StuckPit");
    EXPECT_LT(r["vehicle"]["x"].get<float>(), 5) << "back at the start";
    EXPECT_FALSE(r["run"]["stuckPrompt"].get<bool>()) << "a new run";
    EXPECT_EQ(r["store"]["Attempts"], 1) << "counted as a restart";
}

TEST(StuckProcessTest, ARunDrivenToTheFinishNeverShowsThePrompt) {
    nlohmann::json r = run("--scene F0 --hold gas --fixed-frame-time 0.02");
    EXPECT_EQ(r["run"]["MissionStatusText"], "Mission Completed");
    EXPECT_TRUE(r["run"]["panelShown"].get<bool>());
    EXPECT_FALSE(r["run"]["stuckPrompt"].get<bool>());
}

}  // namespace
