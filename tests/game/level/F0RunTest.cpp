// The forest level F0 driven end to end with the real scene file, physics and scripts.
#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioSource.hpp"
#include "core/DrawnPoses.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "fx/AnimationPlayer.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "ui/Button.hpp"
#include "ui/Text.hpp"

using game::WinFlag;
using leveltest::LevelHarness;

namespace {

// The limit of 10800 frames makes a drive that neither wins nor loses fail its test instead of
// running on for ever.
constexpr int MaxFrames = 60 * 60 * 3;  // three minutes of game time

TEST(F0RunTest, GasHeldReachesTheFinishAndPaysTheRunTheLevelAndTheTime) {
    LevelHarness h;
    ASSERT_TRUE(h.load("F0"));
    h.gas = true;
    // A loss ends the wait too, so a crash is reported at once by the next check, while running
    // out of frames fails here.
    ASSERT_TRUE(h.runUntil([] { return WinFlag::WIN || game::lose::Lose; }, MaxFrames));
    ASSERT_TRUE(WinFlag::WIN) << "the Jeep did not reach the finish";
    WinFlag* flag = WinFlag::current();
    ASSERT_NE(flag, nullptr);
    EXPECT_GT(flag->AcctualTime, 0.0f);
    EXPECT_LT(flag->AcctualTime, flag->TimeAlowed);
    // F0 is level 0 of the forest: no level bonus, the remaining minutes times 100.
    int collected = WinFlag::GoldCollected;
    // Without any gold collected the sum below would test the time bonus alone.
    EXPECT_GT(collected, 0);
    // The store begins without gold, so the balance is exactly this run's pay. The fraction of the
    // bonus is cut off, not rounded: 0.537 left would pay 53.
    EXPECT_EQ(h.store().getInt("GoldCount"),
              collected + static_cast<int>(std::trunc(flag->AcctualTime * 100)));
    EXPECT_EQ(h.store().getInt("ForestLVLReached"), 1);
    EXPECT_TRUE(flag->NextButton->interactable);
    EXPECT_EQ(flag->MissionStatusText->text, "Mission Completed");
    EXPECT_TRUE(flag->WinORLosePanel->activeSelf());
    EXPECT_TRUE(flag->Tick->activeSelf());
    // The ramp's flip is part of the gold.
    EXPECT_EQ(h.store().getInt("BackFlipsCount"), 1);
}

// Drawing between physics steps changes what is drawn, never the run: at a display's 60 Hz the
// finish comes at the same time with the same gold and the vehicle where it was without it.
TEST(F0RunTest, DrawingBetweenStepsLeavesTheRunAsItWas) {
    struct Outcome {
        float time = 0;
        int gold = 0;
        engine::Vec3 at;
        long frames = 0;
    };
    auto run = [](bool between) {
        engine::DrawnPoses::enabled = between;
        LevelHarness h;
        EXPECT_TRUE(h.load("F0"));
        h.gas = true;
        h.frameTime = 1.0f / 60;
        Outcome o;
        EXPECT_TRUE(h.runUntil(
            [&] {
                ++o.frames;
                return WinFlag::WIN || game::lose::Lose;
            },
            MaxFrames));
        EXPECT_TRUE(WinFlag::WIN);
        if (WinFlag* flag = WinFlag::current()) o.time = flag->AcctualTime;
        o.gold = h.store().getInt("GoldCount");
        o.at = h.tagged("BackWheel")->parent()->position();
        engine::DrawnPoses::enabled = true;
        return o;
    };
    const Outcome on = run(true), off = run(false);
    EXPECT_EQ(on.frames, off.frames);
    EXPECT_EQ(on.time, off.time);
    EXPECT_EQ(on.gold, off.gold);
    EXPECT_EQ(on.at, off.at);
}

// Records the status text once per frame from the finish on, then compares the whole sequence, so
// a skipped or repeated step shows up as well as a wrong final text.
TEST(F0RunTest, TheWinPanelCountsTheGoldUpByEightPerFrameToTheFinalThreeLines) {
    LevelHarness h;
    ASSERT_TRUE(h.load("F0"));
    h.gas = true;
    ASSERT_TRUE(h.runUntil([] { return WinFlag::WIN; }, MaxFrames));
    WinFlag* flag = WinFlag::current();
    int looseBefore = game::MainMenuCanvas::looseCounter;
    // The text of the finish frame is taken before any further frame runs, because it already
    // holds the first step.
    std::vector<std::string> shown{flag->Status->text};
    while (shown.back().find("Time Bonus") == std::string::npos && shown.size() < 2000) {
        h.frame();
        shown.push_back(flag->Status->text);
    }
    int collected = WinFlag::GoldCollected;
    ASSERT_GE(shown.size(), 2u);
    // The first step ran in the frame of the finish; then one step of 8 per frame.
    int steps = (collected + 7) / 8;
    // The steps are collected / 8 rounded up, plus one entry for the closing text. With 20 gold
    // that is 27 / 8 = 3 steps showing 8, 16 and 24, so the last step may pass the real amount,
    // and the fourth entry corrects it to 20.
    ASSERT_EQ(static_cast<int>(shown.size()), steps + 1);
    for (int k = 0; k < steps; ++k)
        EXPECT_EQ(shown[k], "Gold Collected: " + std::to_string(8 * (k + 1))) << "frame " << k;
    int bonus = static_cast<int>(std::trunc(flag->AcctualTime * 100));
    EXPECT_EQ(shown.back(), "Gold Collected: " + std::to_string(collected) +
                                "\n+\nTime Bonus: " + std::to_string(bonus));
    // A win raises this counter as a crash does. It was read at the finish frame, so the rise
    // falls within the count-up.
    EXPECT_EQ(game::MainMenuCanvas::looseCounter, looseBefore + 1);
    h.frames(5);
    EXPECT_EQ(flag->Status->text, shown.back());  // the count-up has ended
    EXPECT_TRUE(flag->panelFinished());
}

TEST(F0RunTest, NoPedalUntilTheClockRunsOutIsTimesUpWithTheTickingStopped) {
    LevelHarness h;
    ASSERT_TRUE(h.load("F0"));
    WinFlag* flag = nullptr;
    bool ticked = false;
    // The condition also watches the run: ticking has stopped by the time the loss is checked, so
    // it has to be noted while it happens. The flag is fetched anew at each call and tested for
    // null before use.
    ASSERT_TRUE(h.runUntil(
        [&] {
            flag = WinFlag::current();
            if (flag && flag->TImeTick && flag->TImeTick->isPlaying()) ticked = true;
            return game::lose::Lose;
        },
        MaxFrames));
    EXPECT_TRUE(ticked) << "the last fifth of the time should tick";
    // The texts are checked one frame after Lose is seen, so the test does not depend on both
    // changing in the same frame.
    h.frame();
    EXPECT_FALSE(WinFlag::WIN);
    EXPECT_EQ(flag->MissionStatusText->text, "Mission Failed");
    EXPECT_EQ(flag->Status->text, "TIMES UP");
    EXPECT_EQ(flag->TimeText->text, "0.0");
    EXPECT_FALSE(flag->TImeTick->isPlaying());
    EXPECT_FALSE(flag->CountDownAnim->isPlaying());
    // No crash: the driver stays seated and the pacing counters stay.
    EXPECT_NE(h.tagged("Character")->parent(), nullptr);
    EXPECT_EQ(game::MainMenuCanvas::looseCounter, 0);
    EXPECT_FALSE(flag->WinORLosePanel->activeSelf());
    // The panel comes with the same delay as after a crash, 50 frames for one second of game time.
    h.frames(50);
    EXPECT_TRUE(flag->WinORLosePanel->activeSelf());
    EXPECT_EQ(h.store().getInt("GoldCount"), 0);
    // Running out of time opens no further level, so the button that a win enables stays closed.
    EXPECT_FALSE(flag->NextButton->interactable);
}

}  // namespace

namespace {

// Plays the same drive through the game's command line. The values come from its report instead of
// the WinFlag statics read above, and the fresh data directory makes the stored gold the pay of
// this run alone.
TEST(F0RunTest, HeadlessReportShowsTheWonRunAndThePaidGold) {
    gametest::TempDir dir;
    auto r = gametest::runGame("--scene F0 --hold gas --data-dir " + dir.str());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.report.is_object()) << r.output;
    const auto& run = r.report["run"];
    EXPECT_EQ(run["scene"], "F0");
    EXPECT_EQ(run["MissionStatusText"], "Mission Completed");
    EXPECT_EQ(run["panelShown"], true);
    float left = run["AcctualTime"].get<float>();
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(left, run["TimeAlowed"].get<float>());
    // The run stopped once the count-up had shown its last line.
    std::string status = run["Status"];
    EXPECT_NE(status.find("Time Bonus: "), std::string::npos) << status;
    int collected = r.report["signals"]["WinFlag.GoldCollected"];
    // The bonus is worked out again from the reported time with the same truncation, so the run,
    // signals and store sections of the report must agree with each other.
    EXPECT_EQ(r.report["store"]["GoldCount"], collected + static_cast<int>(std::trunc(left * 100)));
    EXPECT_EQ(r.report["store"]["ForestLVLReached"], 1);
}

}  // namespace
