/*
 * Checks the list of pedals to hold, from its text form up to a finished level. The parser is
 * tried alone first, then a HoldPedals system is added to an engine before a scene loads and
 * frames are run, and last the whole game is started with --hold. The in-process tests read static
 * pedal flags, so a picture or a held pointer is checked beside them to show that a press really
 * took place.
 */
#include <gtest/gtest.h>

#include "game/app/GameProcess.hpp"
#include "game/controls/ControlsHarness.hpp"
#include "ui/Image.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/GasOnTouch.hpp"
#include "vehicle/HoldPedals.hpp"
#include "vehicle/JumpPedal.hpp"
#include "vehicle/reverseTouch.hpp"

using namespace engine;
using controlstest::Harness;
using game::HeldPedals;
using game::HoldPedals;

namespace {

// The fields of held run gas, reverse, boost, jump. They count only when ok is true; refused rows
// leave them at their defaults.
struct ParseCase {
    const char* text;
    bool ok;
    HeldPedals held;
};

// Names are matched exactly: "gas, boost" fails on its blank and "gas," on the empty name after
// the comma.
TEST(HoldPedalsTest, ParsesListsOfTheFourPedals) {
    for (const ParseCase& c : {
             ParseCase{"gas", true, {true, false, false, false}},
             ParseCase{"gas,boost", true, {true, false, true, false}},
             ParseCase{"reverse,jump", true, {false, true, false, true}},
             ParseCase{"gas,reverse,boost,jump", true, {true, true, true, true}},
             ParseCase{"", false, {}},
             ParseCase{"gas,", false, {}},
             ParseCase{"brake", false, {}},
             ParseCase{"gas, boost", false, {}},
         }) {
        SCOPED_TRACE(c.text);
        HeldPedals held;
        ASSERT_EQ(game::parseHeldPedals(c.text, held), c.ok);
        // Nothing is asked of held after a refusal, so its fields are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(held.gas, c.held.gas);
        EXPECT_EQ(held.reverse, c.held.reverse);
        EXPECT_EQ(held.boost, c.held.boost);
        EXPECT_EQ(held.jump, c.held.jump);
    }
}

TEST(HoldPedalsTest, PressesTheOnScreenPedalsLikeFingers) {
    Harness h;
    // Everything but reverse is held, so the test also sees that an unlisted pedal stays up.
    h.engine().addSystem(std::make_unique<HoldPedals>(HeldPedals{true, false, true, true}));
    ASSERT_TRUE(h.engine().loadSceneNow("PedalRig"));
    h.frames(3);
    EXPECT_TRUE(game::GasOnTouch::GasOn);
    EXPECT_FALSE(game::reverseTouch::Reverse);
    // Only a press shows the pressed picture: the flag was not simply written.
    EXPECT_EQ(h.find("GameCanvas/Pedals/GasPedal")->get<Image>()->picture, "ui/pedals/gas_down");
    EXPECT_TRUE(h.pedal<game::BoostPedal>("BoostMeter/Boost")->boost);
    EXPECT_GT(game::BoostPedal::BoostValue, 0);
    EXPECT_TRUE(h.pedal<game::JumpPedal>("JumpMeter/Jump")->Chanelling);
    // The press goes through the input as a pointer that stays down.
    EXPECT_TRUE(h.input().isHeld(HoldPedals::FirstPointer));
    // A fresh copy of the scene is pressed again.
    ASSERT_TRUE(h.engine().loadSceneNow("PedalRig"));
    // The flag is static and could be left from the first copy; the new copy's picture can only
    // come from a new press.
    h.frames(2);
    EXPECT_TRUE(game::GasOnTouch::GasOn);
    EXPECT_EQ(h.find("GameCanvas/Pedals/GasPedal")->get<Image>()->picture, "ui/pedals/gas_down");
}

TEST(HoldPedalsTest, ASceneWithoutPedalsGetsTheFlagsFromTheFirstFrame) {
    Harness h;
    h.engine().addSystem(std::make_unique<HoldPedals>(HeldPedals{false, true, false, false}));
    Content::current()->addScene("NoPedals",
                                 std::string(TT_FIXTURES_DIR) + "/controls/NoPedals.json");
    ASSERT_TRUE(h.engine().loadSceneNow("NoPedals"));
    // With no pedal to press, a single frame has to be enough to set the flag.
    h.frame();
    EXPECT_TRUE(game::reverseTouch::Reverse);
}

TEST(HoldPedalsProcessTest, HoldingGasWinsTheFirstForestLevel) {
    gametest::TempDir data;
    auto run = gametest::runGame("--scene F0 --hold gas --data-dir '" + data.str() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.report.is_object()) << run.output;
    // The report is known to be an object here, so it can be indexed by key. A missing GoldCount
    // reads as 0 and fails the check below.
    EXPECT_EQ(run.report["run"]["MissionStatusText"], "Mission Completed");
    EXPECT_GT(run.report["store"].value("GoldCount", 0), 0);
}

TEST(HoldPedalsProcessTest, ABadListIsRefused) {
    gametest::TempDir data;
    auto run =
        gametest::runGame("--scene F0 --hold brake --frames 2 --data-dir '" + data.str() + "'");
    EXPECT_NE(run.exitCode, 0);
}

}  // namespace
