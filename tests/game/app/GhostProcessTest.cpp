// Best times and the ghost through the real executable: F0 won several times into one data
// folder, the report's "best" section, a damaged ghost in the file, the pause panel's toggle and
// the medal on the level button.
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/app/GameProcess.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

// Wins or drives F0 at a fixed 0.02 s a frame with `pedals` held throughout. The tests call it
// several times with one `dir`, since progress reaches a later run only through that folder.
// `more` goes last on the command line.
gametest::RunResult f0(const TempDir& dir, const std::string& pedals,
                       const std::string& more = "") {
    return runGame("--scene F0 --fixed-frame-time 0.02 --hold " + pedals + " --data-dir " +
                   dir.str() + " " + more);
}

// The seconds the level's clock took, from the run section.
double clockSeconds(const nlohmann::json& report) {
    // Both fields are in minutes and the clock counts down, so the difference times 60 gives
    // seconds: 2.0 allowed with 1.5 left is 30 s.
    const auto& run = report["run"];
    return (run["TimeAlowed"].get<double>() - run["AcctualTime"].get<double>()) * 60;
}

// Edits the store between two runs. It returns void because ASSERT_EQ needs that, and a failed
// open leaves only this helper, not the calling test. The game has exited by then, as runGame
// waits for it.
void execute(const TempDir& dir, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path / "progress.db").c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // EXPECT rather than ASSERT, so that the message is freed and the database closed after a
    // failed statement too.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Counts overlapping matches as well, since the search resumes one character after each hit: "aa"
// is found twice in "aaa".
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(GhostProcessTest, AFasterWinReplacesTheBestAndItsGhostAndASlowerOneKeepsThem) {
    TempDir dir;
    auto first = f0(dir, "gas");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(first.report["run"]["MissionStatusText"], "Mission Completed");
    const auto& best1 = first.report["best"];
    EXPECT_EQ(best1["level"], "F0");
    EXPECT_EQ(best1["vehicle"], "Jeep");
    EXPECT_EQ(best1["newBest"], true);
    ASSERT_TRUE(best1["time"].is_number());
    // The stored time may differ from the clock by 0.1 s, which is five frames at this step.
    EXPECT_NEAR(best1["time"].get<double>(), clockSeconds(first.report), 0.1);
    // At least 25 samples a second of the run.
    EXPECT_GE(best1["ghostSamples"].get<double>(), 25 * best1["time"].get<double>());
    EXPECT_EQ(first.report["ui"]["texts"]["NewBest"], "New best!");

    auto second = f0(dir, "gas,boost");
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    const auto& best2 = second.report["best"];
    // Stops here if boost did not help, because the checks below need a second run that really
    // beat the first.
    ASSERT_LT(best2["time"].get<double>(), best1["time"].get<double>()) << "boost was no faster";
    EXPECT_EQ(best2["newBest"], true);
    // A different number of samples shows that the drive was replaced along with the time.
    EXPECT_NE(best2["ghostSamples"], best1["ghostSamples"]);

    // The first run's pedals again, so a time already known to be slower than the stored best.
    auto third = f0(dir, "gas");
    ASSERT_EQ(third.exitCode, 0) << third.errors;
    const auto& best3 = third.report["best"];
    EXPECT_EQ(best3["newBest"], false);
    EXPECT_EQ(best3["time"], best2["time"]);
    EXPECT_EQ(best3["ghostSamples"], best2["ghostSamples"]);
    const auto& texts = third.report["ui"]["texts"];
    EXPECT_FALSE(texts.contains("NewBest"));
    char shown[32];
    // The label rounds to two decimals, so a best of 31.5 must read "Best: 31.50".
    std::snprintf(shown, sizeof shown, "Best: %.2f", best2["time"].get<double>());
    EXPECT_EQ(texts["BestTime"], shown);
    // The payout is the level's as ever: collected gold and the time left, ghost or not.
    EXPECT_EQ(
        third.report["store"]["GoldCount"].get<int>() -
            second.report["store"]["GoldCount"].get<int>(),
        685 + static_cast<int>(std::trunc(third.report["run"]["AcctualTime"].get<double>() * 100)));
}

TEST(GhostProcessTest, ADamagedGhostIsDroppedWithOneLogLineAndTheLevelIsWonAsEver) {
    // In turn: bytes too short and wrong, a number that is text, a drive cut by three bytes, text
    // in place of a blob, and an intact drive with an impossible time. No statement has a WHERE,
    // so each changes every row of the table.
    const char* damage[] = {
        "UPDATE records SET bytes = x'0102030405'",
        "UPDATE records SET number = 'NaN'",
        "UPDATE records SET bytes = substr(bytes, 1, length(bytes) - 3)",
        "UPDATE records SET bytes = 'a text where the drive belongs'",
        "UPDATE records SET number = 0.001",
    };
    // Won once and copied for each case, which saves a run per case and keeps one kind of damage
    // from reaching the next.
    TempDir won;
    ASSERT_EQ(f0(won, "gas").exitCode, 0);
    for (const char* sql : damage) {
        TempDir dir;
        std::filesystem::copy(won.path, dir.path, std::filesystem::copy_options::recursive);
        execute(dir, sql);
        auto r = f0(dir, "gas");
        ASSERT_EQ(r.exitCode, 0) << sql << "\n" << r.errors;
        EXPECT_EQ(r.report["run"]["MissionStatusText"], "Mission Completed") << sql;
        // Exactly one line: neither silence nor a repeat each time the record is wanted.
        EXPECT_EQ(count(r.errors, "dropped the damaged record \"best/F0/Jeep\""), 1) << sql << "\n"
                                                                                     << r.errors;
        // Had the record survived with its 0.001 s, no win could beat it and this would be false.
        EXPECT_EQ(r.report["best"]["newBest"], true) << sql;
        EXPECT_GT(r.report["best"]["ghostSamples"].get<int>(), 0) << sql;
    }
}

TEST(GhostProcessTest, ThePauseToggleHidesTheGhostForThisAndLaterRuns) {
    TempDir dir;
    ASSERT_EQ(f0(dir, "gas").exitCode, 0);
    // Sixty frames are 1.2 s of driving. This run shows that the difference label does appear with
    // a ghost to race; without it, its absence below would prove nothing.
    auto racing = f0(dir, "gas", "--frames 60");
    EXPECT_TRUE(racing.report["ui"]["texts"].contains("GhostDiff"));
    auto hiding = f0(dir, "gas", "--click PauseButton,GhostButton,ResumeButton");
    ASSERT_EQ(hiding.exitCode, 0) << hiding.errors;
    EXPECT_TRUE(hiding.report["ui"]["missedClicks"].empty());
    EXPECT_FALSE(hiding.report["ui"]["texts"].contains("GhostDiff"));
    // No clicks this time, so the label can be missing only because the choice was kept in the
    // folder.
    auto later = f0(dir, "gas", "--frames 60");
    EXPECT_FALSE(later.report["ui"]["texts"].contains("GhostDiff"));
}

TEST(GhostProcessTest, TheLevelButtonShowsAMedalForTheBestAndNoneWithout) {
    TempDir dir;
    ASSERT_EQ(f0(dir, "gas,boost").exitCode, 0);
    // Without --scene the clicks start from the main menu and walk to the panel that holds the
    // level buttons.
    auto menu = runGame("--fixed-frame-time 0.02 --data-dir " + dir.str() +
                        " --click OpenMotoSelectPanel,Play,OpenForestPanel");
    ASSERT_EQ(menu.exitCode, 0) << menu.errors;
    const auto& levels = menu.report["levels"];
    ASSERT_TRUE(levels["F0"].contains("medal"));
    EXPECT_NE(levels["F0"]["medal"], "none");
    EXPECT_EQ(levels["F1"]["medal"], "none");
    // No level was played in this run, so there is no best to report, though one is stored.
    EXPECT_EQ(menu.report["best"], nullptr);
}

}  // namespace
