#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "game/app/GameProcess.hpp"
#include "platform/Store.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

TEST(AppProcessTest, HeadlessRunPrintsTheReportLine) {
    TempDir dir;
    // 120 frames of 0.02 s make 2.4 s of game time, whatever the speed of the machine.
    auto r = runGame("--frames 120 --fixed-frame-time 0.02 --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    EXPECT_TRUE(r.report["signals"].contains("lose.Lose"));
    EXPECT_TRUE(r.report["signals"].contains("MainMenuCanvas.RateUsCounter"));
    EXPECT_TRUE(r.report["store"].is_object());
}

// A player's start prints only warnings and errors; the developer lines (the rate counter, the
// level buttons' status, where content and progress are) need --log debug or TORQUE_TRAILS_LOG.
TEST(AppProcessTest, DeveloperLinesPrintOnlyAtTheDebugLevel) {
    struct Case {
        const char* how;
        const char* option;
        const char* env;
        bool debug;
    } cases[] = {
        {"a plain start", "", nullptr, false},
        {"--log normal", "--log normal ", "debug", false},  // the option wins over the variable
        {"--log debug", "--log debug ", nullptr, true},
        {"TORQUE_TRAILS_LOG=debug", "", "debug", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        if (c.env) setenv("TORQUE_TRAILS_LOG", c.env, 1);
        // A level button's press logs the desert's stored level and the button's index.
        auto r = runGame(std::string(c.option) +
                         "--store FirstLunch=1 --click OpenMotoSelectPanel,Play,OpenForestPanel,F5 "
                         "--data-dir " +
                         dir.str());
        unsetenv("TORQUE_TRAILS_LOG");
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        const bool status = r.errors.find("[torque-trails] 0\n") != std::string::npos;
        const bool content = r.errors.find("[torque-trails] content: ") != std::string::npos;
        EXPECT_EQ(status, c.debug) << r.errors;
        EXPECT_EQ(content, c.debug) << r.errors;
        if (!c.debug) {
            EXPECT_EQ(r.errors, "");
        }
    }
}

TEST(AppProcessTest, HelpAndVersionAnswerAndExitCleanly) {
    auto help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0) << help.errors;
    for (const char* want :
         {"off-road driving game", "progress.db", "--data-dir", "--log debug", "--autopilot"})
        EXPECT_NE(help.output.find(want), std::string::npos) << want << "\n" << help.output;
    TempDir dir;
    auto inDir = runGame("--data-dir " + dir.str() + "/saves --help");
    EXPECT_NE(inDir.output.find(dir.str() + "/saves/progress.db"), std::string::npos)
        << inDir.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "saves"));  // telling is not creating
    auto version = runGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(std::regex_match(version.output, std::regex("torque-trails [0-9]+(\\.[0-9]+)*\n")))
        << version.output;
    EXPECT_EQ(version.report, nullptr);
}

TEST(AppProcessTest, ValuesWrittenByOneProcessAreReadByTheNext) {
    TempDir dir;
    {
        // The inner block closes the store before the game starts. Left open, it would hold the
        // save and the game would play from memory instead.
        auto store = engine::Store::open(dir.str());
        store->setInt("FirstLunch", 1);  // a returning player: the menu leaves the rest alone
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
    // The pattern is the same in each run, so the kept copy can be compared byte for byte. It
    // starts with the bytes 0 and 138 (7919 % 251), which is not how an SQLite file begins.
    std::string garbage(8192, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919) % 251);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game opens it.
    std::ofstream(dir.path / "progress.db", std::ios::binary) << garbage;

    auto r = runGame("--frames 5 --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0);
    // A fresh store: only what the menu's first launch writes.
    EXPECT_EQ(r.report["store"]["FirstLunch"], 1) << r.report["store"].dump();
    EXPECT_EQ(r.report["store"].size(), 5u) << r.report["store"].dump();
    int asideCount = 0;
    // rfind with position 0 matches only at the start of the name, so whatever follows the prefix
    // is left open.
    for (auto& f : std::filesystem::directory_iterator(dir.path))
        if (f.path().filename().string().rfind("progress.db.damaged-", 0) == 0) {
            ++asideCount;
            std::ifstream in(f.path(), std::ios::binary);
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, garbage);  // kept as it was, never deleted
        }
    EXPECT_EQ(asideCount, 1);
    // The second start finds the store that the first one created in place of the damaged file,
    // and must open it normally.
    auto again = runGame("--frames 5 --data-dir " + dir.str());
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.report["store"].is_object());
}

TEST(AppProcessTest, TheFirstLaunchSetsUpTheStoreOnceAndOnlyOnce) {
    TempDir dir;
    auto first = runGame("--frames 5 --data-dir " + dir.str());
    ASSERT_EQ(first.exitCode, 0);
    // The date is copied from the report itself, so the comparison checks the exact set of keys
    // and the other four values. That the date is not empty is checked on its own below.
    nlohmann::json expected = {{"GoldCount", 0},
                               {"Jeep", 10000},
                               {"Trucktor", 20000},
                               {"FirstLunch", 1},
                               {"Date", first.report["store"]["Date"]}};
    EXPECT_EQ(first.report["store"], expected);
    EXPECT_FALSE(first.report["store"]["Date"].get<std::string>().empty());
    EXPECT_EQ(first.report["signals"]["MainMenuCanvas.ScrollBarValue"].size(), 10u);
    {
        // Both values differ from what the first launch writes, so a set-up that ran again would
        // show as 0 gold or a Jeep back at 10000.
        auto store = engine::Store::open(dir.str());
        store->setInt("GoldCount", 480);
        store->setInt("Jeep", 11230);
    }
    auto second = runGame("--frames 5 --data-dir " + dir.str());
    EXPECT_EQ(second.report["store"]["GoldCount"], 480);  // a later start writes nothing
    EXPECT_EQ(second.report["store"]["Jeep"], 11230);
}

// A save that lost only its first-launch flag, or holds it as something else, keeps its gold and
// vehicles: the menu sets up only the keys that are missing.
TEST(AppProcessTest, TheFirstLaunchSetUpWritesOnlyWhatIsMissing) {
    const nlohmann::json player = {
        {"GoldCount", 1234}, {"Jeep", 11230}, {"Trucktor", 10000}, {"Date", "2026-12-01"}};
    // The save function changes a complete save just before it is closed. Its lambdas capture
    // nothing, which lets them convert to a plain function pointer.
    struct Case {
        const char* name;
        void (*save)(engine::Store&);
        nlohmann::json kept;  // besides "FirstLunch" 1
    };
    // A value of the wrong kind counts as missing: gold saved as "lots" becomes 0 while the
    // vehicles and the date stay. A flag saved as the text "1" is not the number 1 either, and the
    // report must show the number afterwards.
    const Case cases[] = {
        {"flag missing", [](engine::Store&) {}, player},
        {"flag saved as other text", [](engine::Store& s) { s.setString("FirstLunch", "yes"); },
         player},
        {"flag saved as text", [](engine::Store& s) { s.setString("FirstLunch", "1"); }, player},
        {"gold missing too",
         [](engine::Store& s) { s.setString("GoldCount", "lots"); },
         {{"GoldCount", 0}, {"Jeep", 11230}, {"Trucktor", 10000}, {"Date", "2026-12-01"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            auto store = engine::Store::open(dir.str());
            store->setInt("GoldCount", 1234);
            store->setInt("Jeep", 11230);
            store->setInt("Trucktor", 10000);
            store->setString("Date", "2026-12-01");
            // This has to come after the writes above, since it overwrites some of them.
            // FirstLunch is not among them, so a function that does nothing gives the "flag
            // missing" case.
            c.save(*store);
        }
        auto r = runGame("--frames 5 --data-dir " + dir.str());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        nlohmann::json expected = c.kept;
        expected["FirstLunch"] = 1;
        // Whole objects are compared, so an extra key fails the test just as a lost one does.
        EXPECT_EQ(r.report["store"], expected);
    }
}

// Another copy of the game holding the save, or a log that cannot be opened, must not show the
// player an empty save: the game goes on in memory from what the file holds.
TEST(AppProcessTest, ASaveThatCannotBeWrittenIsPlayedFromWhatItHolds) {
    // In the first round the store stays open in this process during the run. In the second it is
    // closed and only the log is in the way.
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held by another copy" : "log blocked");
        TempDir dir;
        auto store = engine::Store::open(dir.str());
        store->setInt("FirstLunch", 1);
        store->setInt("GoldCount", 1234);
        if (!held) {
            store.reset();
            // SQLite keeps its write-ahead log beside the database under this name, and a folder
            // there cannot be opened as a file. The store must be closed first so that the name is
            // free.
            std::filesystem::create_directory(dir.path / "progress.db-wal");
        }
        auto r = runGame("--frames 5 --data-dir " + dir.str());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.report["store"], (nlohmann::json{{"FirstLunch", 1}, {"GoldCount", 1234}}));
    }
}

TEST(AppProcessTest, ARowWithoutAKeyDoesNotStopTheReport) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path / "progress.db").c_str(), &db), SQLITE_OK);
    // Raw SQL is needed to build this row. SQLite allows NULL in a primary key that is not an
    // INTEGER one, so the table accepts it. The report must leave that row out and still list the
    // two after it.
    sqlite3_exec(db,
                 "CREATE TABLE progress (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                 "INSERT INTO progress VALUES (NULL, 1, 5), ('FirstLunch', 1, 1), "
                 "('GoldCount', 1, 1234);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto r = runGame("--frames 5 --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["store"], (nlohmann::json{{"FirstLunch", 1}, {"GoldCount", 1234}}));
}

TEST(AppProcessTest, BadCommandLinesAndUnknownScenesFailClearly) {
    TempDir dir;
    for (const char* args : {"--frames", "--frames -3", "--bogus", "--scene NoSuchScene",
                             "--fixed-frame-time 0", "--size 10"}) {
        // The folder comes last here, so a bare --frames is followed by --data-dir, which is no
        // frame count either.
        auto r = runGame(std::string(args) + " --data-dir " + dir.str());
        EXPECT_NE(r.exitCode, 0) << args;
    }
}

// A value that is not exactly what the option takes is refused before anything runs: a count
// that is no whole number, a frame time that never ends a run, a size with trailing junk.
TEST(AppProcessTest, OptionValuesAreReadStrictly) {
    TempDir dir;
    struct Case {
        const char* args;
        const char* option;  // named in the message
    };
    const Case cases[] = {
        {"--frames 1e30", "--frames"},
        {"--frames inf", "--frames"},
        {"--frames nan", "--frames"},
        {"--frames 1.5", "--frames"},
        {"--frames 5x", "--frames"},
        {"--frames 99999999999999999999", "--frames"},
        {"--fixed-frame-time nan", "--fixed-frame-time"},
        {"--fixed-frame-time inf", "--fixed-frame-time"},
        {"--fixed-frame-time 1e-30", "--fixed-frame-time"},
        {"--fixed-frame-time 0.02s", "--fixed-frame-time"},
        {"--size 1280x720junk", "--size"},
        {"--size 1280x", "--size"},
        {"--size x720", "--size"},
        {"--size 1280x-720", "--size"},
        {"--size 1e3x720", "--size"},
        {"--data-dir ''", "--data-dir"},
        {"--screenshot ''", "--screenshot"},
        {"--renderer fast", "--renderer"},
        {"--renderer Software", "--renderer"},
        // The game's own options refuse theirs the same way.
        {"--hold flaps", "--hold"},
        {"--hold gas,", "--hold"},
        {"--store =5", "--store"},
        {"--store GoldCount=99999999999", "--store"},
        {"--click Play,,F0", "--click"},
        {"--keys 9223372036854775807:Tab", "--keys"},
        {"--pad 9223372036854775807:a", "--pad"},
        {"--interpolation yes", "--interpolation"},
        {"--max-fps 45", "--max-fps"},
        {"--max-fps 30.0", "--max-fps"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args);
        auto r = runGame(std::string("--data-dir ") + dir.str() + " " + k.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.errors.find(k.option), std::string::npos) << r.errors;
        EXPECT_TRUE(r.report.is_null());  // refused before the game ran
    }
    auto good = runGame(
        "--frames 2 --fixed-frame-time 0.02 --size 320x200 --renderer software --interpolation "
        "off --max-fps 30 --data-dir " +
        dir.str());
    EXPECT_EQ(good.exitCode, 0) << good.errors;
}

// The width and height a PNG file says it has.
bool pngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    auto word = [&](int at) {
        return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 |
               int(head[at + 3]);
    };
    width = word(16);
    height = word(20);
    return true;
}

// The largest size the options allow, on a level with its filled meters and pedals (SDL's
// software triangles crashed on them from about 5000x5000 on).
TEST(AppProcessTest, TheLargestSizeIsDrawn) {
    TempDir dir;
    const auto shot = dir.path / "large.png";
    auto r = runGame("--frames 1 --scene F0 --hold boost --size 8192x8192 --screenshot " +
                     shot.string() + " --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    int width = 0, height = 0;
    ASSERT_TRUE(pngSize(shot, width, height));
    EXPECT_EQ(width, 8192);
    EXPECT_EQ(height, 8192);
}

// The report's vehicle: its physics pose, and where the last frame drew it (at 60 frames a
// second, a share of a step behind; with drawing between steps off, at the step).
TEST(AppProcessTest, TheVehicleReportsWhereItWasDrawnBesideItsPhysicsPose) {
    TempDir dir;
    for (const char* mode : {"on", "off"}) {
        SCOPED_TRACE(mode);
        auto r = runGame(std::string("--scene FlatTrack --hold gas --frames 100 ") +
                         "--fixed-frame-time 0.0166667 --report --interpolation " + mode +
                         " --data-dir " + dir.str());
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        const auto& v = r.report["vehicle"];
        const float x = v["x"], drawn = v["drawnX"], vx = v["vx"];
        ASSERT_GT(vx, 5);
        if (std::string(mode) == "off") {
            EXPECT_EQ(drawn, x);
            EXPECT_EQ(v["drawnY"], v["y"]);
        } else {
            EXPECT_LT(drawn, x);
            EXPECT_GT(drawn, x - vx * 0.02f * 1.01f) << "within a step of its physics pose";
        }
    }
}

TEST(AppProcessTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    auto r = runGame("--frames 2 --screenshot " + dir.str() + "/no/such/folder/shot.png" +
                     " --data-dir " + dir.str());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.errors.find("shot.png"), std::string::npos) << r.errors;
    // A file that opens but takes no bytes: a full disk.
    if (std::filesystem::exists("/dev/full")) {
        auto full = runGame("--frames 2 --screenshot /dev/full --data-dir " + dir.str());
        EXPECT_NE(full.exitCode, 0);
        EXPECT_NE(full.errors.find("/dev/full"), std::string::npos) << full.errors;
    }
    auto written =
        runGame("--frames 2 --screenshot " + dir.str() + "/shot.png --data-dir " + dir.str());
    EXPECT_EQ(written.exitCode, 0) << written.errors;
    EXPECT_TRUE(std::filesystem::exists(dir.path / "shot.png"));
}

}  // namespace
