// Gamepads, quick keys and every device at once, through the real executable: gamepads are SDL's
// virtual game controllers plugged in by --pad, keys are window key events sent by --keys.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameProcess.hpp"

using gametest::runGame;
using gametest::TempDir;

namespace {

// F0's finish panel is up by this frame with the gas held from the first frame.
constexpr int PanelUp = 3000;

// The methods read the report through const access, which needs the keys to exist. Only paused()
// allows for a missing one: without a "Title" text it compares an empty string and gives false.
struct Played {
    gametest::RunResult r;
    bool gas() const { return r.report["signals"]["GasOnTouch.GasOn"].get<bool>(); }
    std::string scene() const { return r.report["run"]["scene"]; }
    nlohmann::json focus() const { return r.report["ui"]["focus"]; }
    nlohmann::json panels() const { return r.report["ui"]["active"]; }
    bool paused() const { return r.report["ui"]["texts"].value("Title", "") == "PAUSED"; }
};

// Each call plays on an empty data folder that is gone on return. A failed check here is reported
// but does not stop the test.
Played play(const std::string& args) {
    TempDir dir;
    Played run{runGame("--data-dir " + dir.str() + " " + args)};
    EXPECT_EQ(run.r.exitCode, 0) << run.r.errors;
    EXPECT_TRUE(run.r.report.is_object()) << run.r.output;
    return run;
}

struct DeviceCase {
    const char* name;
    std::string input;
    bool gasAtEnd;
};

TEST(InputProcessTest, GasIsHeldWhileAnyPadKeyOrFingerHoldsIt) {
    // A script is a comma-separated list of frame:action. A plus presses and holds, a minus lets
    // go, and a name without either is a single press. @0 and @1 pick the pad in the order they
    // were attached. Key names may contain a space, as in Left Shift, so those scripts are quoted
    // for the shell.
    for (const DeviceCase& c : {
             DeviceCase{"a pad's right trigger drives the vehicle",
                        "--pad 1:attach,5:+righttrigger", true},
             {"pulled out while held, the pad lets go", "--pad 1:attach,5:+a,60:detach", false},
             {"a key let go leaves the pad's gas held",
              "--pad 1:attach,5:+a --keys 20:+Right,40:-Right", true},
             {"two pads: one let go, the other still holds",
              "--pad 1:attach,1:attach,5:+a@0,5:+righttrigger@1,40:-a@0", true},
             {"a finger on gas and the key on boost: the key let go, the finger still holds",
              "--hold gas --keys '20:+Left Shift,40:-Left Shift'", true},
             {"the last one let go lets go", "--pad 1:attach,5:+a,40:-a --keys 20:+D,50:-D", false},
         }) {
        SCOPED_TRACE(c.name);
        // The last event in the table is at frame 60, so at least 20 frames pass before the gas is
        // read at the end of the run.
        Played run = play("--scene F0 --frames 80 " + c.input);
        EXPECT_EQ(run.gas(), c.gasAtEnd);
    }
    // Held, the trigger moves the vehicle like the pedal does.
    Played held = play("--scene F0 --frames 150 --pad 1:attach,2:+righttrigger");
    Played idle = play("--scene F0 --frames 150");
    // An idle run is the yardstick, so movement the vehicle makes without gas does not count. The
    // driven one must be more than 1 further along.
    EXPECT_GT(held.r.report["vehicle"]["x"].get<double>(),
              idle.r.report["vehicle"]["x"].get<double>() + 1);
}

struct MenuCase {
    const char* name;
    std::string input;
    nlohmann::json panels;
    nlohmann::json focus;
};

TEST(InputProcessTest, TheMenuIsWalkedWithTheDPadAndTheArrowsAndEnter) {
    // The first press only brings up the focus, so it takes two to move down by one. Down, Down,
    // Up therefore goes from Play to LearnToPlay and back to Play, which Enter then presses. Going
    // back puts the focus on the button that opened the panel.
    for (const MenuCase& c : {
             MenuCase{"the first D-pad press shows the focus on the top-left button",
                      "--pad 1:attach,20:dpdown",
                      {"MainMenu"},
                      "MenuCanvas/MainMenu/PlayButton"},
             {"down again moves it below",
              "--pad 1:attach,20:dpdown,30:dpdown",
              {"MainMenu"},
              "MenuCanvas/MainMenu/LearnToPlayButton"},
             {"A presses the focused button",
              "--pad 1:attach,20:dpdown,30:a",
              {"MotoSelectPanel"},
              nullptr},
             {"B goes back",
              "--pad 1:attach,20:dpdown,30:a,60:b",
              {"MainMenu"},
              "MenuCanvas/MainMenu/PlayButton"},
             {"Enter presses the button the arrows chose",
              "--keys 10:Down,20:Down,30:Up,40:Return",
              {"MotoSelectPanel"},
              nullptr},
             {"Escape goes back",
              "--keys 10:Down,30:Return,60:Escape",
              {"MainMenu"},
              "MenuCanvas/MainMenu/PlayButton"},
         }) {
        SCOPED_TRACE(c.name);
        Played run = play("--frames 100 " + c.input);
        // The braces in the table make a one-element array, so the named panel must be the only
        // active one.
        EXPECT_EQ(run.panels(), c.panels);
        EXPECT_EQ(run.focus(), c.focus);
    }
}

TEST(InputProcessTest, ArrowsWalkThePauseMenuButStillDriveThePedalsInPlay) {
    // Right is still held when the run ends, yet the open pause panel keeps it from being read as
    // gas.
    Played paused = play("--scene F0 --frames 80 --keys 20:Escape,40:Down,50:+Right");
    EXPECT_EQ(paused.focus(), "GameCanvas/PausePanel/Card/MainMenuButton");
    EXPECT_FALSE(paused.gas());
    // In play the focus may show (on the pause button), and Right is still the gas.
    Played driving = play("--scene F0 --frames 80 --keys 20:Down,40:+Right");
    EXPECT_EQ(driving.focus(), "GameCanvas/PauseButton");
    EXPECT_TRUE(driving.gas());
}

TEST(InputProcessTest, StartAndEscapePauseAndBOrEscapeAgainResume) {
    // Five short runs, one for each way in and out. Start and Escape each work in both directions,
    // while B is only used to resume.
    EXPECT_TRUE(play("--scene F0 --frames 60 --pad 1:attach,20:start").paused());
    EXPECT_TRUE(play("--scene F0 --frames 60 --keys 20:Escape").paused());
    EXPECT_FALSE(play("--scene F0 --frames 80 --pad 1:attach,20:start,50:b").paused());
    EXPECT_FALSE(play("--scene F0 --frames 80 --keys 20:Escape,50:Escape").paused());
    EXPECT_FALSE(play("--scene F0 --frames 80 --pad 1:attach,20:start,50:start").paused());
}

TEST(InputProcessTest, OnTheFinishPanelNGoesToTheNextLevelAndRRestarts) {
    // The key is sent 20 frames after the panel is known to be up, at frame 3020, and 80 more
    // frames leave time for the scene to load.
    const std::string won = "--scene F0 --hold gas --frames " + std::to_string(PanelUp + 100);
    Played next = play(won + " --keys " + std::to_string(PanelUp + 20) + ":N");
    EXPECT_EQ(next.scene(), "F1");
    Played again = play(won + " --keys " + std::to_string(PanelUp + 20) + ":R");
    EXPECT_EQ(again.scene(), "F0");
    // The scene name is F0 whether or not R did anything. Only the vanished panel shows that the
    // level really started again.
    EXPECT_FALSE(again.r.report["run"]["panelShown"].get<bool>());
    // Before the panel, neither key does anything to the run.
    Played early = play("--scene F0 --hold gas --frames 100 --keys 20:N,40:R");
    // N would have changed the scene, and a gas still held shows that the run simply went on.
    EXPECT_EQ(early.scene(), "F0");
    EXPECT_TRUE(early.gas());
}

TEST(InputProcessTest, ScriptsThatCannotRunAreRefused) {
    // An unknown key, an unknown pad action, an option with no script after it, and an event
    // without a frame and action pair. They end with the same code as other malformed option
    // values.
    for (const char* args : {"--keys 10:NoSuchKey", "--pad 10:jump", "--keys", "--pad 5"}) {
        SCOPED_TRACE(args);
        TempDir dir;
        auto r = runGame("--data-dir " + dir.str() + " " + args);
        EXPECT_EQ(r.exitCode, 2);
    }
}

}  // namespace
