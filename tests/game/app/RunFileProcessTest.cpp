// Run files and replays through the real executable: F0 won and its best exported, imported into
// a fresh data folder and raced there as the second ghost; a refused file stops the run with its
// reason and leaves the store as it was; the won run replayed from its end-of-run panel.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/app/GameProcess.hpp"
#include "state/RunFile.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

gametest::RunResult f0(const TempDir& dir, const std::string& more) {
    return runGame("--scene F0 --fixed-frame-time 0.02 --data-dir " + dir.str() + " " + more);
}

TEST(RunFileProcessTest, AnExportedBestIsRacedAsTheImportedGhostOfAnotherPlayer) {
    TempDir mine, friends;
    const std::string file = (mine.path / "run.ttrun").string();
    auto won = f0(mine, "--hold gas --export-run " + file);
    ASSERT_EQ(won.exitCode, 0) << won.errors;
    ASSERT_EQ(won.report["run"]["MissionStatusText"], "Mission Completed");
    EXPECT_EQ(won.report["best"]["importedGhost"], nullptr);
    ASSERT_TRUE(std::filesystem::exists(file)) << won.errors;
    EXPECT_LT(std::filesystem::file_size(file), 40u * 1024);

    auto racing = f0(friends, "--hold gas --frames 80 --import-run " + file);
    ASSERT_EQ(racing.exitCode, 0) << racing.errors;
    const auto& imported = racing.report["best"]["importedGhost"];
    ASSERT_TRUE(imported.is_object()) << racing.report["best"].dump();
    EXPECT_NEAR(imported["time"].get<double>(), won.report["best"]["time"].get<double>(), 1e-3);
    EXPECT_EQ(imported["samples"], won.report["best"]["ghostSamples"]);
    // No best of the friend's own yet: only the imported ghost races, with its difference shown.
    EXPECT_EQ(racing.report["best"]["time"], nullptr);
    const auto& texts = racing.report["ui"]["texts"];
    ASSERT_TRUE(texts.contains("FriendDiff")) << texts.dump();
    EXPECT_EQ(texts["FriendDiff"].get<std::string>().rfind("vs. friend ", 0), 0u);

    // EXPORT on the end-of-run panel writes the best into runs/ in the data folder and says where.
    auto button = f0(mine, "--hold gas --click-wait 5000 --click ExportRun --frames 3000");
    ASSERT_EQ(button.exitCode, 0) << button.errors;
    const auto exported =
        mine.path / "runs" / ("F0-Jeep-" + won.report["best"]["time"].dump() + ".ttrun");
    EXPECT_TRUE(std::filesystem::exists(exported)) << exported;
    EXPECT_EQ(button.report["ui"]["texts"]["RunNotice"], "Saved to " + exported.string());

    // Exported again with no best of this vehicle: nothing is written.
    const std::string none = (friends.path / "none.ttrun").string();
    auto other = f0(friends, "--frames 5 --store vehicle=3 --export-run " + none);
    ASSERT_EQ(other.exitCode, 0) << other.errors;
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(RunFileProcessTest, ARefusedFileExitsWithItsReasonAndStoresNothing) {
    TempDir dir;
    const std::string bad = (dir.path / "bad.ttrun").string();
    std::ofstream(bad, std::ios::binary) << "TTRN\x01 not a run at all, just words";
    const std::string missing = (dir.path / "missing.ttrun").string();
    for (const std::string& file : {bad, missing}) {
        auto r = f0(dir, "--frames 5 --store GoldCount=7 --import-run " + file);
        EXPECT_EQ(r.exitCode, 2) << file;
        EXPECT_NE(r.errors.find("--import-run refused " + file), std::string::npos) << r.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "progress.db")) << "nothing is stored";
    }
}

}  // namespace

namespace {

// F0 won with gas held, then "REPLAY" on its end-of-run panel, sped up to 4x.
gametest::RunResult replayOfAWin(const TempDir& dir, const std::string& file, int frames) {
    return f0(dir,
              "--hold gas --export-run " + file +
                  " --click-wait 5000 --click Replay,NextReplaySpeed,NextReplaySpeed --frames " +
                  std::to_string(frames));
}

double drawnX(const gametest::RunResult& r) {
    return r.report["vehicle"]["drawnX"].get<double>();
}

TEST(RunFileProcessTest, AReplayMovesTheVehicleAlongTheRecordedDriveToItsEndAndPaysNothing) {
    TempDir dir;
    const std::string file = (dir.path / "won.ttrun").string();
    auto whole = replayOfAWin(dir, file, 4500);
    ASSERT_EQ(whole.exitCode, 0) << whole.errors;
    ASSERT_TRUE(whole.report["ui"]["missedClicks"].empty()) << whole.report["ui"].dump();
    const auto& replay = whole.report["replay"];
    ASSERT_TRUE(replay.is_object()) << whole.report.dump();
    EXPECT_EQ(replay["finished"], true);
    EXPECT_EQ(replay["speed"], 4.0);
    std::string why;
    auto run = game::RunFile::read(file, why);
    ASSERT_TRUE(run) << why;
    const auto& drive = run->drive;
    EXPECT_NEAR(replay["duration"].get<double>(), drive.duration(), 1e-3);
    // The vehicle itself stands where the drive ended, not where physics would have taken it.
    const game::GhostPose end = drive.sample(drive.samples() - 1, 0);
    EXPECT_NEAR(drawnX(whole), end.x, 0.01);
    EXPECT_NEAR(whole.report["vehicle"]["y"].get<double>(), end.y, 0.01);
    // The clock shows the time left at the end of the run; nothing more was paid or recorded.
    const double left = run->seconds / 60;
    EXPECT_NEAR(whole.report["run"]["AcctualTime"].get<double>(),
                whole.report["run"]["TimeAlowed"].get<double>() - left, 1e-3);
    TempDir plain;
    auto won = f0(plain, "--hold gas");
    ASSERT_EQ(won.exitCode, 0) << won.errors;
    for (const char* key : {"GoldCount", "MaxSpeed", "FrontFlipCount", "BackFlipsCount"})
        EXPECT_EQ(whole.report["store"][key], won.report["store"][key]) << key;
    // The won run counts once, left by its replay; the replay counts nothing.
    EXPECT_EQ(whole.report["store"]["Attempts"], 1);

    // Midway, the drawn vehicle is where the drive was at the replay's moment.
    TempDir again;
    auto mid = replayOfAWin(again, (again.path / "run.ttrun").string(), 3000);
    ASSERT_EQ(mid.exitCode, 0) << mid.errors;
    const auto& at = mid.report["replay"];
    ASSERT_TRUE(at.is_object());
    ASSERT_EQ(at["finished"], false);
    const float t = at["time"].get<float>();
    ASSERT_GT(t, 1.0f);
    EXPECT_NEAR(drawnX(mid), drive.at(t, 0).x, 0.01) << "at " << t << " s";
}

}  // namespace

namespace {

const char* const ToForest = "--click OpenMotoSelectPanel,Play,OpenForestPanel,Replay,";

TEST(RunFileProcessTest, ALevelsReplayListPlaysTheBestAndRemovesTheFriendsRun) {
    TempDir friends, mine;
    const std::string file = (friends.path / "friend.ttrun").string();
    ASSERT_EQ(f0(friends, "--hold gas,boost --export-run " + file).exitCode, 0);
    ASSERT_EQ(f0(mine, "--hold gas --import-run " + file).exitCode, 0);

    auto watching = runGame("--fixed-frame-time 0.02 --data-dir " + mine.str() + " " + ToForest +
                            "BestButton --frames 400");
    ASSERT_EQ(watching.exitCode, 0) << watching.errors;
    EXPECT_TRUE(watching.report["ui"]["missedClicks"].empty()) << watching.report["ui"].dump();
    ASSERT_TRUE(watching.report["replay"].is_object()) << watching.report["run"].dump();
    EXPECT_EQ(watching.report["replay"]["level"], "F0");
    EXPECT_GT(watching.report["replay"]["time"].get<double>(), 0);

    // Escape leaves a replay for the menu, as a pad's B and the back button do.
    auto leaving = runGame("--fixed-frame-time 0.02 --data-dir " + mine.str() + " " + ToForest +
                           "BestButton --keys 360:Escape --frames 420");
    ASSERT_EQ(leaving.exitCode, 0) << leaving.errors;
    EXPECT_EQ(leaving.report["run"]["scene"], "MainMenu");
    EXPECT_EQ(leaving.report["replay"], nullptr);

    auto removing = runGame("--fixed-frame-time 0.02 --data-dir " + mine.str() + " " + ToForest +
                            "RemoveFriendRun,CloseReplays");
    ASSERT_EQ(removing.exitCode, 0) << removing.errors;
    EXPECT_TRUE(removing.report["ui"]["missedClicks"].empty()) << removing.report["ui"].dump();
    auto after = f0(mine, "--hold gas --frames 30");
    EXPECT_EQ(after.report["best"]["importedGhost"], nullptr);
    EXPECT_TRUE(after.report["best"]["time"].is_number()) << "the player's own best stays";
}

}  // namespace
