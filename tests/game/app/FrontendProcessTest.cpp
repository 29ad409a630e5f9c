// The front end driven through the real executable: --store before the first scene, --click
// through the finger path, and the report's "ui" and "levels" sections.
#include <string>

#include <gtest/gtest.h>

#include "game/app/GameProcess.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

// Checks the menu's panels, labels and stored values by running the game and reading back the
// report it leaves. Each test passes its options to menuRun, which gives every run its own data
// directory and a fixed frame time, so no store carries over from one run to the next. The run's
// exit code is normally checked first, because the lookups that follow mean nothing without a
// report. The options go at the end of the command line. Panel checks then go through listed,
// while labels and stored keys are read straight from the JSON.
gametest::RunResult menuRun(const std::string& args) {
    TempDir dir;
    return runGame("--fixed-frame-time 0.02 --data-dir " + dir.str() + " " + args);
}

// A null list iterates as empty, so a section absent from the report gives false. An EXPECT_FALSE
// on its own would therefore pass on a missing section; the tests pair it with an EXPECT_TRUE on
// the same list.
bool listed(const nlohmann::json& list, const std::string& name) {
    for (auto& n : list)
        if (n == name) return true;
    return false;
}

TEST(FrontendProcessTest, ClicksFromAFreshStartReachTheForestsFirstLevel) {
    auto r = menuRun("--click OpenMotoSelectPanel,Play,OpenForestPanel,F0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["run"]["scene"], "F0");
    EXPECT_TRUE(r.report["ui"]["missedClicks"].empty());
    // On a non-const json object, operator[] inserts null for an absent key, so equality with
    // nullptr means the store has no such key.
    EXPECT_EQ(r.report["store"]["H_LearnedTOPLay?"], nullptr);  // a level button leaves it alone
}

TEST(FrontendProcessTest, TheCaveShowsItsStoredLevelsOpenAndALockedPressLoadsNothing) {
    // With 3 stored, C0 to C3 are open and C4 to C8 locked, so the last click lands on a locked
    // level.
    auto r = menuRun("--store CaveLVLReached=3 --click OpenMotoSelectPanel,Play,OpenCavePanel,C5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report["run"]["scene"], "MainMenu");
    EXPECT_TRUE(listed(r.report["ui"]["active"], "CavePanel"));
    EXPECT_FALSE(listed(r.report["ui"]["active"], "LvlsPanel"));
    for (int i = 0; i <= 8; ++i) {
        std::string name = "C" + std::to_string(i);
        EXPECT_EQ(r.report["levels"][name]["open"], i <= 3) << name;
    }
    // A press on a locked button still counts as delivered: C5 was found and pressed, it just
    // loaded nothing.
    EXPECT_TRUE(r.report["ui"]["missedClicks"].empty());
}

TEST(FrontendProcessTest, TheReportNamesTheShownPanels) {
    struct Case {
        const char* clicks;
        const char* shown;
    };
    // Each click list stops one panel further on or takes another branch, and the panel named must
    // be active when the run ends.
    for (Case c : {Case{"", "MainMenu"}, Case{"OpenMotoSelectPanel", "MotoSelectPanel"},
                   Case{"OpenMotoSelectPanel,Play", "LvlsPanel"},
                   Case{"OpenMotoSelectPanel,Play,OpenForestPanel", "ForestPanel"},
                   Case{"OpenMotoSelectPanel,Play,OpenIcePanel", "IcePanel"},
                   Case{"OpenMotoSelectPanel,Play,OpenDesertPanel", "DesertPanel"},
                   Case{"Statistics", "StatisticsPanel"}}) {
        // An empty click list would leave --click without a value, so that case runs for a set 30
        // frames instead.
        auto r = menuRun(*c.clicks ? std::string("--click ") + c.clicks : "--frames 30");
        ASSERT_EQ(r.exitCode, 0) << c.clicks;
        EXPECT_TRUE(listed(r.report["ui"]["active"], c.shown))
            << c.clicks << ": " << r.report["ui"]["active"].dump();
    }
}

TEST(FrontendProcessTest, CompletionAndStatisticsShowTheirRoundings) {
    struct Case {
        const char* store;
        const char* clicks;
        const char* label;
        const char* text;
    };
    const char* worlds = "OpenMotoSelectPanel,Play";
    // Exact halves go to the even neighbour: 12.5 minutes shows 12 but 13.5 shows 14. The
    // percentages agree: 1 of 8 is 12.5 and shows 12, 3 of 8 is 37.5 and shows 38, 5 of 8 is 62.5
    // and shows 62. Away from a half it is the nearest number, as 5 of 9, 55.6, shows 56.
    for (Case c : {Case{"ForestLVLReached=5", worlds, "ForestCompletePercantage", "56%"},
                   Case{"ForestLVLReached=9", worlds, "ForestCompletePercantage", "100%"},
                   Case{"CaveLVLReached=1", worlds, "CaveCompletePercantage", "12%"},
                   Case{"IceLVLReached=3", worlds, "IceCompletePercantage", "38%"},
                   Case{"DesertLVLReached=5", worlds, "DesertCompletePercantage", "62%"},
                   Case{"TimeSpent=12.5", "Statistics", "TimeSpent", "12 mins"},
                   Case{"TimeSpent=13.5", "Statistics", "TimeSpent", "14 mins"},
                   Case{"TimeSpent=0.4", "Statistics", "TimeSpent", "0 mins"},
                   Case{"MaxSpeed=57.49", "Statistics", "MaxSpeedReached", "57 Km/H"},
                   Case{"Attempts=12345", "Statistics", "Attempts", "12345"},
                   Case{"FrontFlipCount=7", "Statistics", "FrontFlipsCount", "7"},
                   Case{"BackFlipsCount=3", "Statistics", "BackFlipsCount", "3"}}) {
        auto r = menuRun(std::string("--store ") + c.store + " --click " + c.clicks);
        ASSERT_EQ(r.exitCode, 0) << c.store;
        EXPECT_EQ(r.report["ui"]["texts"][c.label], c.text) << c.store;
    }
}

// Two levels won in a row by the autopilot, the first left by the next-level button, the second
// by the main menu: both runs count, their minutes and one attempt each (the next-level button
// used to count nothing). The second level alone gives the figures to compare with.
TEST(FrontendProcessTest, AWinLeftByNextCountsInTheStatistics) {
    // FirstLunch=1 makes the menu skip its first-launch setup, so the Jeep value has to be given
    // here too. 4000 frames of 0.05 s allow up to 200 s of game time, and the long click wait
    // keeps the clicks pending while the autopilot drives.
    const std::string autopilot =
        "--store FirstLunch=1 --store Jeep=10000 --autopilot --click-wait 20000 "
        "--fixed-frame-time 0.05 --size 320x180 --frames 4000 ";
    auto both = menuRun(autopilot + "--scene F0 --click NextLevel,LoadMainMenu");
    auto second = menuRun(autopilot + "--scene F1 --click LoadMainMenu");
    for (const auto* r : {&both, &second}) {
        // Stops here when a run left no report, since the checks below would only compare nulls.
        ASSERT_FALSE(r->report.is_null()) << r->output;
        EXPECT_EQ(r->report["ui"]["missedClicks"].size(), 0u) << r->report["ui"];
        EXPECT_EQ(r->report["run"]["scene"], "MainMenu");
    }
    // Winning F0 and then F1 moves the forest's stored level to 2.
    EXPECT_EQ(both.report["store"]["ForestLVLReached"], 2);
    EXPECT_EQ(both.report["store"]["Attempts"], 2);
    EXPECT_EQ(second.report["store"]["Attempts"], 1);
    // F0 took more than half a minute on top of F1's minutes.
    EXPECT_GT(both.report["store"]["TimeSpent"].get<float>(),
              second.report["store"]["TimeSpent"].get<float>() + 0.5f);
}

TEST(FrontendProcessTest, AFreshStatisticsPanelShowsZeros) {
    // First launch stores only the gold among these figures, as 0; the other labels must show zero
    // for keys that were never written.
    auto r = menuRun("--click Statistics");
    ASSERT_EQ(r.exitCode, 0);
    auto& texts = r.report["ui"]["texts"];
    EXPECT_EQ(texts["TimeSpent"], "0 mins");
    EXPECT_EQ(texts["FrontFlipsCount"], "0");
    EXPECT_EQ(texts["BackFlipsCount"], "0");
    EXPECT_EQ(texts["MaxSpeedReached"], "0 Km/H");
    EXPECT_EQ(texts["Attempts"], "0");
    EXPECT_EQ(texts["CurrentGold"], "0");
}

TEST(FrontendProcessTest, StoreOptionsWriteTheKindTheirValueReads) {
    // The whole value has to read as a number to be stored as one: 480 becomes an integer and 17.5
    // a float, while 12/20/2026 and 3apples start with digits but stay text.
    auto r = menuRun(
        "--frames 3 --store FirstLunch=1 --store GoldCount=480 --store MaxSpeed=17.5 "
        "--store Date=12/20/2026 --store Note=3apples");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto& s = r.report["store"];
    EXPECT_TRUE(s["GoldCount"].is_number_integer());
    EXPECT_EQ(s["GoldCount"], 480);
    EXPECT_TRUE(s["MaxSpeed"].is_number_float());
    EXPECT_FLOAT_EQ(s["MaxSpeed"].get<float>(), 17.5f);
    EXPECT_EQ(s["Date"], "12/20/2026");
    EXPECT_EQ(s["Note"], "3apples");
    EXPECT_EQ(r.report["ui"]["texts"]["CurrentGold"], "480");  // written before the menu starts
}

TEST(FrontendProcessTest, BadStoreAndClickOptionsFailClearly) {
    // The last drag starts at frame 1 and lasts 9223372036854775806 frames, which adds up to
    // exactly the largest 64-bit integer, and that is refused as well.
    for (const char* args :
         {"--store NoEquals", "--store =4", "--store GoldCount=99999999999", "--click ,",
          "--click Play,,F0", "--store", "--click-wait 0", "--click-wait x",
          "--drag 1:0.5,0.5:0.5,0.5:0", "--drag 1:0.5:0.5:9", "--drag 1:0.5,0.5:0.6,0.5:4:pen",
          // Frames whose lift would overflow.
          "--drag 9223372036854775807:0.5,0.5:0.6,0.5:4",
          "--drag 1:0.5,0.5:0.6,0.5:9223372036854775806"}) {
        // The case goes last on the line, so the bare --store is not followed by another option it
        // could take as its value.
        auto r = menuRun(std::string("--frames 3 ") + args);
        EXPECT_EQ(r.exitCode, 2) << args;  // a value the option cannot take
    }
}

TEST(FrontendProcessTest, AClickWhoseButtonNeverAppearsIsReportedAndTheRestStillRun) {
    auto r = menuRun("--click NoSuchButton,OpenMotoSelectPanel");
    ASSERT_EQ(r.exitCode, 0);
    // A missed click is reported by name but does not fail the run, so the exit code alone would
    // not show it.
    EXPECT_EQ(r.report["ui"]["missedClicks"], nlohmann::json::array({"NoSuchButton"}));
    EXPECT_TRUE(listed(r.report["ui"]["active"], "MotoSelectPanel"));
}

TEST(FrontendProcessTest, ShareOpensTheChooserAndKeepsAnOwnedTrucktor) {
    struct Case {
        const char* store;
        int trucktor;
    };
    // A first launch stores 20000 for Trucktor and sharing brings it to 10000. The second case
    // starts from 11230, which sharing must leave untouched rather than reset to 10000.
    for (Case c : {Case{"", 10000}, Case{"--store FirstLunch=1 --store Trucktor=11230 ", 11230}}) {
        auto r = menuRun(std::string(c.store) + "--click ShareGame");
        ASSERT_EQ(r.exitCode, 0) << c.store;
        EXPECT_EQ(r.report["store"]["Trucktor"], c.trucktor) << c.store;
        auto& share = r.report["ui"]["share"];
        EXPECT_EQ(share["open"], true);
        EXPECT_EQ(share["title"], "Share Via");
        std::string text = share["text"];
        EXPECT_NE(text.find("/store/apps/details?id="), std::string::npos) << text;
    }
}

TEST(FrontendProcessTest, WhileTheShareChooserIsOpenAFingerReachesNothingBelow) {
    // The second click aims at a main menu button that works when the chooser is closed, so an
    // unchanged panel shows that the chooser took the finger.
    auto r = menuRun("--click ShareGame,OpenMotoSelectPanel");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(listed(r.report["ui"]["active"], "MainMenu"));
    EXPECT_FALSE(listed(r.report["ui"]["active"], "MotoSelectPanel"));
}

}  // namespace
