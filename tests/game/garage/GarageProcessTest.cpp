// The garage through the real game binary: taps pressed with --click on a store set with --store,
// read back from the --report line.
#include <gtest/gtest.h>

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

TEST(GarageProcessTest, ABoughtVehicleKeepsTheTestDriveControlUntilTappedAgain) {
    gametest::TempDir dir;
    auto bought =
        run(dir, Returning + "--store GoldCount=100000 --click OpenMotoSelectPanel,Army,ArmyBuy");
    ASSERT_FALSE(bought.report.is_null()) << bought.output;
    EXPECT_EQ(bought.report["store"]["Army"], 10000);
    EXPECT_TRUE(shown(bought.report, "TestDrive"));
    EXPECT_FALSE(shown(bought.report, "Ready"));
    // A separate directory makes the second sequence start from a locked Army again, since the
    // first one has already bought it.
    gametest::TempDir again;
    auto tapped =
        run(again,
            Returning + "--store GoldCount=100000 --click OpenMotoSelectPanel,Army,ArmyBuy,Army");
    ASSERT_FALSE(tapped.report.is_null()) << tapped.output;
    EXPECT_TRUE(shown(tapped.report, "Ready"));
    EXPECT_FALSE(shown(tapped.report, "TestDrive"));
}

TEST(GarageProcessTest, TheExactPriceBuysAndOneLessWritesNothing) {
    const int price = labelPrice("Buggy");
    // The second row is one gold short, so both the gold and the locked code 20000 must come back
    // unchanged.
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
        // No missed clicks means the buy button was really pressed, so an unchanged store in the
        // second row is a refusal and not a tap that found nothing.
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
