// The tutorial scene LearnToPlay with its real scene file: the vehicle held behind the first
// lesson, the flip lesson's freeze, the hint arrows, and its finish paying only once.
#include <memory>

#include "audio/Audio.hpp"
#include "core/Time.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/GameManeger.hpp"
#include "level/LearnFlip.hpp"
#include "level/LearnToPlay_Lesson.hpp"
#include "level/WinFlag.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"
#include "vehicle/Autopilot.hpp"
#include "vehicle/BoostPedal.hpp"
#include "vehicle/JumpPedal.hpp"

using leveltest::LevelHarness;

namespace {

// Holds a harness with the tutorial scene and its lesson script. Tests that steer by hand set
// h.gas or h.reverse and step with h.frames(); tests with the autopilot step with drive(), and the
// two should not be mixed while the autopilot is meant to steer.
class TutorialTest : public ::testing::Test {
  protected:
    void load(bool autopilot = false) {
        // The autopilot joins the engine before the scene loads, so it is already present in the
        // level's first frame.
        if (autopilot) h.engine().addSystem(std::make_unique<game::Autopilot>());
        ASSERT_TRUE(h.load("LearnToPlay"));
        h.frame();
        lesson = h.find("Lesson")->get<game::LearnToPlay_Lesson>();
        ASSERT_NE(lesson, nullptr);
    }
    // A frame with the autopilot at the pedals (the harness's own frame writes the pedal flags).
    void drive(int n = 1) {
        for (int i = 0; i < n; ++i) h.engine().frame(LevelHarness::Step);
    }
    engine::SceneObject* body() { return h.tagged("BackWheel")->parent(); }
    bool shown(const char* path) { return h.find(path)->activeSelf(); }

    // Runs until the flip lesson freezes the game; false when no flip came.
    bool driveToTheFirstFlip(int& goldBefore) {
        // The limit of 3000 steps at 0.02 s is one minute of play. goldBefore is rewritten ahead
        // of each step, so on return it holds the gold from just before the step that froze the
        // game, and the caller can measure what that step paid.
        for (int i = 0; i < 3000 && engine::Time::timeScale != 0; ++i) {
            goldBefore = game::WinFlag::GoldCollected;
            drive();
        }
        // The loop also ends when its steps run out, so the time scale is what tells a flip from a
        // timeout.
        return engine::Time::timeScale == 0;
    }

    LevelHarness h;
    game::LearnToPlay_Lesson* lesson = nullptr;
};

TEST_F(TutorialTest, TheVehicleHangsStillBehindTheFirstLessonWhateverPedalIsHeld) {
    load();
    // A copy of the starting position, used as the reference for both the held phase and the drive
    // after the lesson.
    engine::Vec3 at = body()->position();
    h.gas = true;
    h.frames(60);
    h.gas = false;
    h.reverse = true;
    h.frames(60);
    // Exact equality is intended: after 60 frames of gas and 60 of reverse the body must not have
    // drifted at all, not even by a rounding error.
    EXPECT_EQ(body()->position().x, at.x);
    EXPECT_EQ(body()->position().y, at.y);
    EXPECT_TRUE(shown("LessonCanvas/Blocker"));
    EXPECT_TRUE(shown("LessonCanvas/LearnRoationPanel"));

    // Dismissing the panel is what releases the vehicle; the same gas that had no effect before
    // must now carry it more than 5 units in 100 frames, two seconds.
    lesson->LearnRoation_GotIt();
    h.reverse = false;
    h.gas = true;
    h.frames(100);
    EXPECT_GT(body()->position().x, at.x + 5);
    EXPECT_FALSE(shown("LessonCanvas/Blocker"));
    EXPECT_FALSE(shown("LessonCanvas/LearnRoationPanel"));
}

TEST_F(TutorialTest, TheFirstFlipFreezesTheGameBehindItsLessonAndALaterFlipOnlyPays) {
    load(true);
    lesson->LearnRoation_GotIt();
    int goldBefore = 0;
    ASSERT_TRUE(driveToTheFirstFlip(goldBefore)) << "the flip ramp gave no flip";
    // A lower bound, because the step that brought the flip may have collected other gold as well.
    // The second flip below can be checked for exactly 25.
    EXPECT_GE(game::WinFlag::GoldCollected - goldBefore, 25);
    EXPECT_EQ(h.store().getInt("BackFlipsCount"), 1);
    EXPECT_TRUE(shown("LessonCanvas/UJustMadeAFlip"));
    EXPECT_TRUE(shown("LessonCanvas/Blocker"));
    EXPECT_TRUE(engine::Audio::isPaused());
    engine::Vec3 frozenAt = body()->position();
    drive(30);
    EXPECT_EQ(body()->position().x, frozenAt.x);

    // The same handler closes the flip lesson as closed the first one, and here it must also
    // restart the clock and the audio.
    lesson->LearnRoation_GotIt();
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(engine::Audio::isPaused());
    EXPECT_FALSE(shown("LessonCanvas/UJustMadeAFlip"));
    EXPECT_FALSE(shown("LessonCanvas/Blocker"));

    // A second flip: the front wheel comes round into the sensor while the body turns back.
    auto* sensor = h.find("LevelManager/BackWheelCollider")->get<game::LearnFlip>();
    ASSERT_NE(sensor, nullptr);
    // Flip is cleared and the spin and contact are set by hand, so the second flip needs no
    // further driving.
    game::GameManeger::Flip = false;
    body()->get<engine::RigidBody>()->setAngularVelocity(200);
    engine::Collision c;
    c.other = h.tagged("FrontWheel");
    int gold = game::WinFlag::GoldCollected;
    // The handler is called directly and no frame runs between reading the gold and checking it,
    // so nothing but this contact can change the amount.
    sensor->onTriggerEnter(c);
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(game::WinFlag::GoldCollected, gold + 25);
    EXPECT_EQ(h.store().getInt("BackFlipsCount"), 2);
    EXPECT_FALSE(shown("LessonCanvas/UJustMadeAFlip"));
}

TEST_F(TutorialTest, HintArrowsShowAtTheirTriggersAndGoOnceTheirPedalIsUsed) {
    load(true);
    lesson->LearnRoation_GotIt();
    EXPECT_FALSE(shown("LessonCanvas/BoostArrow"));
    EXPECT_FALSE(shown("LessonCanvas/JumperArrow"));
    bool boostShown = false, jumpShown = false;
    float pastJumpHint = h.find("JumpHint")->position().x + 5;
    // Stops 5 units beyond the jump hint, or after 6000 steps, two minutes of play, if the vehicle
    // gets stuck.
    for (int i = 0; i < 6000 && body()->position().x < pastJumpHint; ++i) {
        // Without this the time scale would stay at 0 after a flip, the vehicle would stand still
        // and the loop would run to its limit.
        if (engine::Time::timeScale == 0) lesson->LearnRoation_GotIt();  // the flip lesson
        drive();
        // Remembers that an arrow was seen in some frame, since it may be hidden again by the time
        // the loop ends.
        boostShown = boostShown || shown("LessonCanvas/BoostArrow");
        jumpShown = jumpShown || shown("LessonCanvas/JumperArrow");
    }
    EXPECT_TRUE(boostShown);
    EXPECT_TRUE(jumpShown);

    // From here update() is tested on its own: both arrows are forced on and both pedal values
    // zeroed, so the first call must leave them showing. Each value is then raised in turn to see
    // its arrow go.
    h.find("LessonCanvas/BoostArrow")->setActive(true);
    h.find("LessonCanvas/JumperArrow")->setActive(true);
    game::BoostPedal::BoostValue = 0;
    lesson->jumpPedal->JumpValue = 0;
    lesson->update();
    EXPECT_TRUE(shown("LessonCanvas/BoostArrow"));
    EXPECT_TRUE(shown("LessonCanvas/JumperArrow"));
    game::BoostPedal::BoostValue = 700;
    lesson->update();
    EXPECT_FALSE(shown("LessonCanvas/BoostArrow"));
    lesson->jumpPedal->JumpValue = 145;
    lesson->update();
    EXPECT_FALSE(shown("LessonCanvas/JumperArrow"));
}

// Plays the tutorial twice as a separate game process. The two clicks are for the opening lesson
// and the flip lesson, and an empty missedClicks list shows that neither went astray.
TEST(TutorialProcessTest, TheAutopilotFinishesTheTutorialThroughItsLessonsAndItPaysOnce) {
    gametest::TempDir dir;
    const std::string args =
        "--scene LearnToPlay --autopilot --click LearnRoation_GotIt,LearnRoation_GotIt "
        "--data-dir " +
        dir.str();
    auto first = gametest::runGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_TRUE(first.report.is_object()) << first.output;
    EXPECT_EQ(first.report["run"]["MissionStatusText"], "Mission Completed");
    EXPECT_EQ(first.report["ui"]["missedClicks"], nlohmann::json::array());
    EXPECT_EQ(first.report["store"]["BackFlipsCount"], 1);
    EXPECT_EQ(first.report["store"]["H_LearnedTOPLay?"], 1);
    int paid = first.report["store"]["GoldCount"];
    EXPECT_GT(paid, 0);

    // The same arguments mean the same data directory, so this run starts from the store the first
    // one left. It must finish again yet leave GoldCount unchanged.
    auto second = gametest::runGame(args);
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.report["run"]["MissionStatusText"], "Mission Completed");
    EXPECT_EQ(second.report["store"]["GoldCount"], paid);
}

}  // namespace
