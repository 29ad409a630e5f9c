// Run files through the real executable: F0 won and its best exported, imported into a fresh
// data folder and raced there as the second ghost; a refused file stops the run with its reason
// and leaves the store as it was.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/app/GameProcess.hpp"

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
