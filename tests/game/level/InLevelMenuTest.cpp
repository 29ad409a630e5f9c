// The in-level menu: pause and resume, the statistics of play time and attempts, leaving a level.
#include <string>

#include <SDL.h>

#include "audio/Audio.hpp"
#include "audio/AudioSource.hpp"
#include "core/Time.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "game/level/LevelHarness.hpp"
#include "level/DemoGameCanvas.hpp"
#include "level/GameCanvas.hpp"
#include "level/WinFlag.hpp"
#include "level/lose.hpp"
#include "physics/RigidBody.hpp"

using game::GameCanvas;
using game::MainMenuCanvas;
using game::WinFlag;
using leveltest::LevelHarness;

namespace {

GameCanvas* menu(LevelHarness& h) {
    return h.tagged("GameCanvas")->get<GameCanvas>();
}

float vehicleX(LevelHarness& h) {
    return h.tagged("VehicleBody")->parent()->position().x;
}

TEST(InLevelMenuTest, PauseFreezesClockPhysicsAndTimersAndResumeContinuesThem) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    ASSERT_TRUE(h.load("F1"));
    h.gas = true;
    h.frames(100);
    WinFlag* flag = WinFlag::current();
    // A pending timer: the loss panel waits one second after a loss.
    game::lose::Lose = true;
    h.frame();
    ASSERT_TRUE(flag->isInvoking("enableLosePanel"));
    game::lose::Lose = false;  // keep the vehicle driving for the rest of the test

    menu(h)->Pause();
    EXPECT_TRUE(h.find("GameCanvas/PausePanel")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 0);
    EXPECT_TRUE(engine::Audio::isPaused());
    float x = vehicleX(h);
    double levelTime = engine::Time::timeSinceLevelLoad;
    float spent = menu(h)->TimeSpent;
    h.frames(200);
    EXPECT_FLOAT_EQ(vehicleX(h), x);
    EXPECT_EQ(engine::Time::timeSinceLevelLoad, levelTime);
    EXPECT_FLOAT_EQ(menu(h)->TimeSpent, spent);
    EXPECT_FALSE(flag->WinORLosePanel->activeSelf());

    menu(h)->ResumeGame();
    EXPECT_FALSE(h.find("GameCanvas/PausePanel")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(engine::Audio::isPaused());
    h.frames(60);
    EXPECT_GT(vehicleX(h), x + 1);
    EXPECT_GT(menu(h)->TimeSpent, spent);
    EXPECT_TRUE(flag->WinORLosePanel->activeSelf());  // the timer ran on after the pause
}

TEST(InLevelMenuTest, PauseButtonTogglesAndTheMuteTogglesShowTheirState) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    ASSERT_TRUE(h.load("F1"));
    h.frame();
    GameCanvas* m = menu(h);
    m->Pause();
    m->Pause();
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_FALSE(m->PausePanel->activeSelf());
    // The sound indicator shows while sound is on; the music indicator while music is muted.
    EXPECT_TRUE(m->MuteSE->activeSelf());
    EXPECT_FALSE(m->MuteMusic->activeSelf());
    m->MuteOrUnmuteSE();
    m->MuteOrUnmuteMusic();
    EXPECT_TRUE(GameCanvas::Mute_SE);
    EXPECT_TRUE(GameCanvas::Mute_Music);
    EXPECT_FALSE(m->MuteSE->activeSelf());
    EXPECT_TRUE(m->MuteMusic->activeSelf());
    h.frame();
    EXPECT_TRUE(h.find("LevelManager")->get<engine::AudioSource>()->mute());
    m->MuteOrUnmuteSE();
    m->MuteOrUnmuteMusic();
    EXPECT_FALSE(GameCanvas::Mute_SE);
    EXPECT_FALSE(GameCanvas::Mute_Music);
}

// The test drive's mute buttons are the game's mute buttons: they show the state the player set
// elsewhere and silence the test drive's own sounds.
TEST(InLevelMenuTest, TheTestDriveMuteButtonsDriveTheSharedFlags) {
    LevelHarness h;
    GameCanvas::Mute_Music = true;  // muted in the main menu
    ASSERT_TRUE(h.load("CDemo"));
    h.frame();
    auto* demo = h.tagged("GameCanvas")->get<game::DemoGameCanvas>();
    EXPECT_TRUE(demo->MuteMusic->activeSelf());
    EXPECT_TRUE(demo->MuteSE->activeSelf());
    demo->MuteOrUnmuteSE();
    demo->MuteOrUnmuteMusic();
    h.frame();
    EXPECT_TRUE(GameCanvas::Mute_SE);
    EXPECT_FALSE(GameCanvas::Mute_Music);
    engine::SceneObject* vehicle = h.tagged("BackWheel")->parent();
    EXPECT_TRUE(vehicle->get<engine::AudioSource>()->mute());                  // engine sound
    EXPECT_FALSE(h.find("LevelManager")->get<engine::AudioSource>()->mute());  // music
}

// Restart and main menu add the minutes played and one attempt; an unfinished or won run raises
// the advert counters, a lost one does not.
TEST(InLevelMenuTest, LeavingAddsTheMinutesAndOneAttempt) {
    struct Case {
        const char* action;
        bool lost;
        const char* nextScene;
        int countersAfter;
    };
    const Case cases[] = {
        {"RestartLevel", false, "F1", 1},
        {"RestartLevel", true, "F1", 0},
        {"LoadMainMenu", false, "MainMenu", 1},
        {"LoadMainMenu", true, "MainMenu", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.action) + (k.lost ? " after a loss" : ""));
        LevelHarness h;
        h.addFixture("F1", "Flat.json");
        h.store().setFloat("TimeSpent", 10);
        h.store().setInt("Attempts", 3);
        ASSERT_TRUE(h.load("F1"));
        h.frames(300);  // six seconds: a tenth of a minute
        game::lose::Lose = k.lost;
        float minutes = menu(h)->TimeSpent;
        EXPECT_NEAR(minutes, 0.1f, 0.001f);
        menu(h)->callOperation(k.action);
        EXPECT_NEAR(h.store().getFloat("TimeSpent"), 10 + minutes, 1e-4f);
        EXPECT_EQ(h.store().getInt("Attempts"), 4);
        EXPECT_EQ(MainMenuCanvas::looseCounter, k.countersAfter);
        EXPECT_EQ(MainMenuCanvas::RateUsCounter, k.countersAfter);
        h.frame();
        EXPECT_EQ(h.engine().activeSceneName(), k.nextScene);
    }
}

// A won run left by the end-of-run panel's next-level button counts like one left by restart or
// the main menu: its minutes and one attempt, once however often the button is pressed, and
// without raising the advert pacing counters (the win's count-up raised them).
TEST(InLevelMenuTest, AWonRunLeftByNextCountsItsMinutesAndOneAttempt) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    h.addFixture("F2", "Flat.json");
    h.store().setFloat("TimeSpent", 10);
    h.store().setInt("Attempts", 3);
    ASSERT_TRUE(h.load("F1"));
    h.frames(300);
    WinFlag::WIN = true;
    const float minutes = menu(h)->TimeSpent;
    WinFlag::current()->NextLevel();
    WinFlag::current()->NextLevel();  // a second tap in the same frame
    EXPECT_NEAR(h.store().getFloat("TimeSpent"), 10 + minutes, 1e-4f);
    EXPECT_EQ(h.store().getInt("Attempts"), 4);
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "F2");
    h.frames(150);
    menu(h)->LoadMainMenu();
    EXPECT_NEAR(h.store().getFloat("TimeSpent"), 10 + minutes + 0.05f, 1e-3f);
    EXPECT_EQ(h.store().getInt("Attempts"), 5);
}

// Going to the background adds the minutes since the last flush, so a visit's minutes are
// counted once however often the app loses focus, and the visit is one attempt.
TEST(InLevelMenuTest, FocusLossAddsOnlyTheMinutesSinceTheLastFlush) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    ASSERT_TRUE(h.load("F1"));
    h.frames(300);
    h.engine().focusChanged(false);
    EXPECT_NEAR(h.store().getFloat("TimeSpent"), 0.1f, 1e-4f);
    EXPECT_EQ(h.store().getInt("Attempts"), 0);
    h.engine().focusChanged(true);
    h.frames(300);
    h.engine().focusChanged(false);
    h.engine().focusChanged(true);
    EXPECT_NEAR(h.store().getFloat("TimeSpent"), 0.2f, 1e-4f);
    h.frames(300);
    menu(h)->RestartLevel();
    EXPECT_NEAR(h.store().getFloat("TimeSpent"), 0.3f, 1e-4f);
    EXPECT_EQ(h.store().getInt("Attempts"), 1);
}

// Closing the desktop window is the last focus loss: the visit's minutes are saved before the
// loop ends.
TEST(InLevelMenuTest, ClosingTheWindowSavesThePlayTimeFirst) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    h.store().setFloat("TimeSpent", 10);
    ASSERT_TRUE(h.load("F1"));
    h.frames(300);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    h.frame();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_NEAR(h.store().getFloat("TimeSpent"), 10.1f, 1e-4f);
}

TEST(InLevelMenuTest, ALevelNeverStartsFrozen) {
    LevelHarness h;
    h.addFixture("F1", "Flat.json");
    ASSERT_TRUE(h.load("F1"));
    h.frame();
    menu(h)->Pause();
    menu(h)->RestartLevel();  // from the pause panel, with the time scale at 0
    h.frame();
    EXPECT_EQ(engine::Time::timeScale, 1);
    h.frame();
    EXPECT_GT(engine::Time::timeSinceLevelLoad, 0);
}

}  // namespace
