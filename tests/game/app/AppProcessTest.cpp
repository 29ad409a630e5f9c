#include <gtest/gtest.h>

#include <fstream>

#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

TEST(AppProcessTest, HeadlessRunPrintsTheReportLine) {
    TempDir dir;
    auto r = runGame("--frames 120 --fixed-frame-time 0.02 --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_TRUE(r.report["signals"].contains("lose.Lose"));
    EXPECT_TRUE(r.report["signals"].contains("MainMenuCanvas.RateUsCounter"));
    EXPECT_TRUE(r.report["store"].is_object());
}

TEST(AppProcessTest, ValuesWrittenByOneProcessAreReadByTheNext) {
    TempDir dir;
    {
        auto store = engine::Store::open(dir.str());
        store->setInt("GoldCount", 1234);
        store->setFloat("MaxSpeed", 17.5f);
        store->setString("Date", "2026-12-22");
    }
    auto r = runGame("--frames 5 --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["store"]["GoldCount"], 1234);
    EXPECT_FLOAT_EQ(r.report["store"]["MaxSpeed"].get<float>(), 17.5f);
    EXPECT_EQ(r.report["store"]["Date"], "2026-12-22");
}

TEST(AppProcessTest, DamagedSaveIsSetAsideAndTheGameStartsClean) {
    TempDir dir;
    std::string garbage(8192, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919) % 251);
    std::ofstream(dir.path / "progress.db", std::ios::binary) << garbage;

    auto r = runGame("--frames 5 --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.report["store"].empty()) << r.report["store"].dump();
    int asideCount = 0;
    for (auto& f : std::filesystem::directory_iterator(dir.path))
        if (f.path().filename().string().rfind("progress.db.damaged-", 0) == 0) {
            ++asideCount;
            std::ifstream in(f.path(), std::ios::binary);
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, garbage);  // kept as it was, never deleted
        }
    EXPECT_EQ(asideCount, 1);
    auto again = runGame("--frames 5 --data-dir " + dir.str());
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.report["store"].is_object());
}

TEST(AppProcessTest, BadCommandLinesAndUnknownScenesFailClearly) {
    TempDir dir;
    for (const char* args : {"--frames", "--frames -3", "--bogus", "--scene NoSuchScene",
                             "--fixed-frame-time 0", "--size 10"}) {
        auto r = runGame(std::string(args) + " --data-dir " + dir.str());
        EXPECT_NE(r.exitCode, 0) << args;
    }
}

}  // namespace
