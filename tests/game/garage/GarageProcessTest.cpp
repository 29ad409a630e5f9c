// The garage through the real game binary: taps pressed with --click on a store set with --store,
// read back from the --report line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/Content.hpp"
#include "game/app/GameProcess.hpp"

namespace {

// A player past the first launch (the first-launch set-up would otherwise replace the gold
// written with --store).
const std::string Returning = "--store FirstLunch=1 --store Jeep=10000 --store Trucktor=20000 ";

// The price label on a card's lock overlay, as the content holds it.
int labelPrice(const std::string& key) {
    // The price is read from the same template the game loads, so a change of price in the content
    // does not break the tests that use it.
    std::ifstream file(engine::Content::defaultRoot() + "/templates/ui/GaragePanel.json");
    const nlohmann::json panel = nlohmann::json::parse(file);
    const nlohmann::json* cards = nullptr;
    for (const auto& child : panel["children"])
        if (child["name"] == "Viewport") cards = &child["children"][0]["children"];
    // A card's second child is its lock overlay, and the price is the Text component on that
    // overlay's Price object.
    for (const auto& card : *cards)
        if (card["name"] == key)
            for (const auto& part : card["children"][1]["children"])
                if (part["name"] == "Price")
                    for (const auto& c : part["components"])
                        if (c["type"] == "Text") return std::stoi(c["text"].get<std::string>());
    // This failure does not stop the calling test, which goes on with -1 as the price.
    ADD_FAILURE() << "no price label on " << key;
    return -1;
}

// The store lives in the given directory: two runs with the same one continue a single player's
// game, and a new one starts afresh.
gametest::RunResult run(const gametest::TempDir& dir, const std::string& args) {
    return gametest::runGame("--data-dir " + dir.str() + " " + args);
}

// Texts are keyed by object name, so this asks whether the object is in the report, not what it
// says.
bool shown(const nlohmann::json& report, const std::string& label) {
    return report["ui"]["texts"].contains(label);
}

TEST(GarageProcessTest, BuyingTheArmyAndAMotorLevelThenDrivingIt) {
    gametest::TempDir dir;
    const int price = labelPrice("Army");
    // The second tap on Army is needed because buying alone does not enable the upgrade button,
    // and the MotorUpg click would then have no open panel to land on.
    auto r = run(dir, Returning +
                          "--store GoldCount=100000 "
                          "--click OpenMotoSelectPanel,Army,ArmyBuy,Army,UpgradeButton,MotorUpg");
    ASSERT_FALSE(r.report.is_null()) << r.output;
    EXPECT_EQ(r.report["ui"]["missedClicks"].size(), 0u) << r.report["ui"];
    EXPECT_EQ(r.report["store"]["vehicle"], 2);
    // The motor level is the tens digit, so its first level turns 10000 into 10010. That level
    // costs 310, charged on top of the vehicle.
    EXPECT_EQ(r.report["store"]["Army"], 10010);
    EXPECT_EQ(r.report["store"]["GoldCount"], 100000 - price - 310);
    EXPECT_EQ(r.report["ui"]["texts"]["CurrentGold"], std::to_string(100000 - price - 310));
    EXPECT_TRUE(shown(r.report, "Ready"));

    // No store values are passed this time: the Army can be driven only if the first run saved
    // both the purchase and the selection.
    auto driven = run(dir, "--click OpenMotoSelectPanel,Play,OpenForestPanel,F0 --frames 240");
    ASSERT_FALSE(driven.report.is_null()) << driven.output;
    EXPECT_EQ(driven.report["ui"]["missedClicks"].size(), 0u) << driven.report["ui"];
    EXPECT_EQ(driven.report["run"]["scene"], "F0");
    EXPECT_EQ(driven.report["vehicle"]["name"], "Army");
}

// Bought while selected, the vehicle is ready: play opens the world selection, not the test drive.
TEST(GarageProcessTest, BuyingTheSelectedVehicleThenPlayOpensTheWorldsNotTheTestDrive) {
    gametest::TempDir dir;
    auto r = run(dir, Returning +
                          "--store GoldCount=100000 "
                          "--click OpenMotoSelectPanel,Army,ArmyBuy,Play --frames 200");
    ASSERT_FALSE(r.report.is_null()) << r.output;
    EXPECT_EQ(r.report["ui"]["missedClicks"].size(), 0u) << r.report["ui"];
    EXPECT_EQ(r.report["store"]["Army"], 10000);
    EXPECT_EQ(r.report["run"]["scene"], "MainMenu");
    const auto& active = r.report["ui"]["active"];
    EXPECT_NE(std::find(active.begin(), active.end(), "LvlsPanel"), active.end()) << active;
}

// An upgrade shows on the bars at once: the report's top-speed bar has the new motor level's
// value without the garage being opened again.
TEST(GarageProcessTest, AnUpgradeMovesTheReportedBarsWithoutReopening) {
    const struct {
        const char* clicks;
        float topSpeed;
    } cases[] = {{"OpenMotoSelectPanel,UpgradeButton", 70 / 822.5f},
                 {"OpenMotoSelectPanel,UpgradeButton,MotorUpg", (1050 / 100.0f + 70) / 822.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks);
        gametest::TempDir dir;
        auto r = run(dir, Returning + "--store GoldCount=1000 --click " + c.clicks);
        ASSERT_FALSE(r.report.is_null()) << r.output;
        EXPECT_EQ(r.report["ui"]["missedClicks"].size(), 0u) << r.report["ui"];
        EXPECT_NEAR(r.report["garage"]["bars"]["topSpeed"].get<float>(), c.topSpeed, 1e-5f);
    }
}

// The main menu's share, after the garage was visited: the garage shows the Trucktor owned. The
// chooser the share opens is closed with Escape before the garage opens again (frames fixed, so
// the clicks land on the same frames every run).
TEST(GarageProcessTest, SharingFromTheMenuAfterAVisitShowsTheTrucktorOwnedOnReopening) {
    gametest::TempDir dir;
    auto r = run(dir, Returning +
                          "--store vehicle=1 --fixed-frame-time 0.02 --keys 52:Escape "
                          "--click OpenMotoSelectPanel,BackToLunchMenu,ShareGame,"
                          "OpenMotoSelectPanel");
    ASSERT_FALSE(r.report.is_null()) << r.output;
    EXPECT_EQ(r.report["ui"]["missedClicks"].size(), 0u) << r.report["ui"];
    EXPECT_EQ(r.report["store"]["Trucktor"], 10000);
    const auto& locked = r.report["garage"]["locked"];
    EXPECT_EQ(std::find(locked.begin(), locked.end(), "Trucktor"), locked.end()) << locked;
    EXPECT_NE(std::find(locked.begin(), locked.end(), "Army"), locked.end()) << locked;
    EXPECT_EQ(r.report["garage"]["play"], "play");
    EXPECT_EQ(r.report["garage"]["upgrade"], true);
}

// Too little gold says how much is missing.
TEST(GarageProcessTest, ARefusedPurchaseSaysHowMuchGoldIsMissing) {
    gametest::TempDir dir;
    auto r = run(dir, Returning + "--store GoldCount=1000 --click OpenMotoSelectPanel,ArmyBuy");
    ASSERT_FALSE(r.report.is_null()) << r.output;
    EXPECT_EQ(r.report["garage"]["notice"],
              "Need " + std::to_string(labelPrice("Army") - 1000) + " more gold");
    EXPECT_EQ(r.report["store"]["GoldCount"], 1000);
}

// A finger or the mouse swiped across the cards scrolls them; the report names the centred card.
// A quick flick goes further than the same way dragged slowly, and neither taps a card.
TEST(GarageProcessTest, ADragAcrossTheCardsScrollsThemAndTheReportNamesTheCentredCard) {
    const struct {
        const char* drag;
        const char* centred;
    } cases[] = {{"", "Trucktor"},
                 {"--drag 60:0.8,0.45:0.5,0.45:30", "Buggy"},
                 {"--drag 60:0.8,0.45:0.5,0.45:30:mouse", "Buggy"},
                 {"--drag 60:0.8,0.45:0.2,0.45:8", "SuperCharger"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        gametest::TempDir dir;
        auto r = run(dir, Returning +
                              "--fixed-frame-time 0.02 --click OpenMotoSelectPanel "
                              "--frames 200 " +
                              c.drag);
        ASSERT_FALSE(r.report.is_null()) << r.output;
        EXPECT_EQ(r.report["garage"]["centred"], c.centred);
        EXPECT_EQ(r.report["store"]["vehicle"], nullptr);  // nothing was tapped
    }
    gametest::TempDir dir;
    auto bad = run(dir, "--drag 60:0.8,0.45:1.5,0.45:8");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.errors.find("--drag"), std::string::npos) << bad.errors;
}
TEST(GarageProcessTest, TheExactPriceBuysAndOneLessWritesNothing) {
    const int price = labelPrice("Buggy");
    const struct {
        int gold;
        int goldAfter;
        int code;
    } cases[] = {{price, 0, 10000}, {price - 1, price - 1, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("gold " + std::to_string(c.gold));
        gametest::TempDir dir;
        auto r = run(dir, Returning + "--store GoldCount=" + std::to_string(c.gold) +
                              " --click OpenMotoSelectPanel,Buggy,BuggyBuy");
        ASSERT_FALSE(r.report.is_null()) << r.output;
        EXPECT_EQ(r.report["ui"]["missedClicks"].size(), 0u) << r.report["ui"];
        EXPECT_EQ(r.report["store"]["GoldCount"], c.goldAfter);
        EXPECT_EQ(r.report["store"]["Buggy"], c.code);
    }
}

// Play on a locked vehicle leads to the CDemo scene with that vehicle, and its code stays 20000: a
// test drive does not grant ownership.
TEST(GarageProcessTest, ALockedVehiclesPlayStartsTheTestDrive) {
    gametest::TempDir dir;
    auto r = run(dir, Returning + "--click OpenMotoSelectPanel,SuperJeep,Play --frames 120");
    ASSERT_FALSE(r.report.is_null()) << r.output;
    EXPECT_EQ(r.report["run"]["scene"], "CDemo");
    EXPECT_EQ(r.report["vehicle"]["name"], "SuperJeep");
    EXPECT_EQ(r.report["store"]["SuperJeep"], 20000);
}

}  // namespace
