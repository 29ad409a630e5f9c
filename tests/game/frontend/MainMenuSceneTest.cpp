// The real main menu scene, run in-process and headless with a fresh store, a clock the test
// sets and the advert stand-in ticked by hand.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include <limits>

#include "ads/AdvertScript.hpp"
#include "audio/AudioSource.hpp"
#include "core/Log.hpp"
#include "frontend/LevelsButtons.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "fx/AnimationPlayer.hpp"
#include "game/level/LevelHarness.hpp"
#include "garage/MotoSelect.hpp"
#include "level/GameCanvas.hpp"
#include "platform/AppSettings.hpp"
#include "platform/Platform.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"

using game::MainMenuCanvas;

namespace {

class MenuTest : public ::testing::Test {
  protected:
    // The harness member already exists when this body runs, but no scene is loaded yet, so the
    // menu starts with these settings. The clock lambda reads `today` and `now` on each call, so a
    // test moves time simply by assigning to them.
    MenuTest() {
        engine::AppSettings s;
        s.appId = "com.example.torquetrails";
        s.storeHost = "play.example.com";
        s.privacyPolicyUrl = "https://example.com/privacy";
        // A load needs one second of the advert service's own clock, which leaves a test able to
        // look at the menu while its advert is still pending.
        s.ads.loadDelaySeconds = 1;
        engine::AppSettings::set(s);
        engine::platform::setDryRun(true);
        engine::platform::closeShareSheet();
        engine::platform::setClock([this] { return engine::platform::ClockReading{today, now}; });
        previousSink_ = engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
        previousDebug_ = engine::setDebugLog(true);  // the level buttons' status lines are read
        game::GameCanvas::Mute_SE = game::GameCanvas::Mute_Music = false;
    }
    // The sink and the clock both capture this fixture, so they must be taken out before its
    // members go. The mute flags are static and would otherwise carry over into the next test.
    ~MenuTest() override {
        engine::setLogSink(previousSink_);
        engine::setDebugLog(previousDebug_);
        engine::platform::setClock({});
        engine::platform::closeShareSheet();
        game::GameCanvas::Mute_SE = game::GameCanvas::Mute_Music = false;
    }

    // Values the menu should open with go into the store before this call. A failed assertion here
    // leaves only this helper, not the test that called it.
    void start() {
        ASSERT_TRUE(h.load("MainMenu"));
        h.frame();
        menu = h.tagged("MainCamera")->get<MainMenuCanvas>();
        ASSERT_NE(menu, nullptr);
    }
    // The advert stand-in's clock runs in the application's loop; here the test moves it.
    void advertsLoad() {
        // Two seconds exceed the one-second load delay, so a pending load ends here: with an
        // advert, or with a failure when the settings say `loadSucceeds` is false.
        engine::ads::AdService::instance().tick(2);
        h.frame();
    }
    engine::SceneObject* find(const std::string& path) { return h.find("MenuCanvas/" + path); }
    bool shown(const std::string& path) {
        engine::SceneObject* o = find(path);
        // An object counts as shown only when all its parents are active too; one that isn't found
        // counts as not shown.
        return o && o->activeInHierarchy();
    }
    engine::Button& rewardButton() { return *menu->WatchRewardButton; }
    float rewardFill() { return rewardButton().object().get<engine::Image>()->fillAmount; }
    std::string rewardText() { return rewardButton().object().child(0)->get<engine::Text>()->text; }
    // Compares whole lines, and searches everything logged since the fixture was built, not just
    // since the last action.
    bool logged(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }

    std::string today = "12/23/2026";
    // Hours of the day as a decimal number: 15.6 is 15:36, and one second is 1 / 3600.
    float now = 15;
    leveltest::LevelHarness h;
    MainMenuCanvas* menu = nullptr;
    std::vector<std::string> lines;

  private:
    engine::LogSink previousSink_;
    bool previousDebug_ = false;
};

TEST_F(MenuTest, StartShowsTheLaunchMenuAndFillsEveryWorldsCompletion) {
    h.store().setInt("FirstLunch", 1);
    h.store().setInt("GoldCount", 730);
    h.store().setInt("ForestLVLReached", 5);
    h.store().setInt("CaveLVLReached", 1);
    start();
    EXPECT_TRUE(shown("MainMenu"));
    for (const char* hidden : {"MotoSelectPanel", "LvlsPanel", "StatisticsPanel", "ForestPanel",
                               "CavePanel", "IcePanel", "DesertPanel"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(menu->CurrentGold->text, "730");
    // Completion is the reached index over the world's last one, rounded for the label: 5 / 9 =
    // 55.6% gives 56%, and 1 / 8 = 12.5% gives 12%. The bar keeps the unrounded 0.125.
    EXPECT_EQ(menu->ForestCompletePercantage->text, "56%");
    EXPECT_EQ(menu->CaveCompletePercantage->text, "12%");
    EXPECT_EQ(menu->IceCompletePercantage->text, "0%");
    auto* caveBar = menu->CaveCompletePercantage->object().parent()->get<engine::Image>();
    EXPECT_FLOAT_EQ(caveBar->fillAmount, 0.125f);
    EXPECT_EQ(MainMenuCanvas::ScrollBarValue.size(), 10u);
}

// A level-reached value is an open level index of its world and is read as one: a save edited by
// hand once made the forest's completion "-143885248%" (and undefined arithmetic on the way).
TEST_F(MenuTest, StoredLevelsPastTheirWorldShowAsItsEnds) {
    h.store().setInt("FirstLunch", 1);
    start();
    struct Case {
        int stored;
        const char* forest;
        const char* cave;
        float caveFill;
    };
    // 30000000 * 100 no longer fits in a 32-bit int, so the value has to be clamped before the
    // percentage is worked out. 9 is exactly the forest's end but one past the cave's 8, and
    // negative values read as 0.
    for (const Case& c : {Case{30000000, "100%", "100%", 1.0f},
                          {std::numeric_limits<int>::max(), "100%", "100%", 1.0f},
                          {9, "100%", "100%", 1.0f},
                          {-5, "0%", "0%", 0.0f},
                          {std::numeric_limits<int>::min(), "0%", "0%", 0.0f}}) {
        SCOPED_TRACE(c.stored);
        for (const char* key :
             {"ForestLVLReached", "CaveLVLReached", "IceLVLReached", "DesertLVLReached"})
            h.store().setInt(key, c.stored);
        // Reads the store again and refills the labels and bars, so one loaded menu serves all the
        // cases.
        menu->PercantageBar();
        EXPECT_EQ(menu->ForestCompletePercantage->text, c.forest);
        EXPECT_EQ(menu->CaveCompletePercantage->text, c.cave);
        EXPECT_EQ(menu->DesertCompletePercantage->text, c.cave);
        auto* caveBar = menu->CaveCompletePercantage->object().parent()->get<engine::Image>();
        EXPECT_FLOAT_EQ(caveBar->fillAmount, c.caveFill);
    }
}

TEST_F(MenuTest, PanelActionsWalkFromTheLaunchMenuToAWorldAndBack) {
    start();
    menu->OpenMotoSelectPanel();
    EXPECT_TRUE(shown("MotoSelectPanel"));
    EXPECT_FALSE(shown("MainMenu"));
    menu->Play();  // the Jeep is bought: world selection
    EXPECT_TRUE(shown("LvlsPanel"));
    EXPECT_FALSE(shown("MotoSelectPanel"));
    menu->OpenIcePanel();
    EXPECT_TRUE(shown("IcePanel"));
    EXPECT_FALSE(shown("LvlsPanel"));
    menu->BackToLVLPanel();
    EXPECT_FALSE(shown("IcePanel"));
    EXPECT_TRUE(shown("LvlsPanel"));
    // Goes back one step, to the vehicle selection, despite its name; `BackToLunchMenu` is the one
    // that reaches the launch menu.
    menu->BackToMainMEnu();
    EXPECT_TRUE(shown("MotoSelectPanel"));
    EXPECT_FALSE(shown("LvlsPanel"));
    menu->BackToLunchMenu();
    EXPECT_TRUE(shown("MainMenu"));
    // One action both opens and closes the panel, so the second call must hide what the first
    // showed.
    menu->Statistics();
    EXPECT_TRUE(shown("StatisticsPanel"));
    menu->Statistics();
    EXPECT_FALSE(shown("StatisticsPanel"));
}

TEST_F(MenuTest, PlayWithALockedVehicleStartsTheTestDrive) {
    start();
    menu->OpenMotoSelectPanel();
    // What the garage's selector does for a locked vehicle.
    h.store().setInt("vehicle", 1);
    // With these two objects swapped by hand, the same `Play` that opened the world selection for
    // the Jeep loads the scene CDemo instead. The active scene is checked only after a frame has
    // run.
    menu->Moto_Select->PlayButton_Status[0]->setActive(true);
    menu->Moto_Select->PlayButton_Status[1]->setActive(false);
    menu->Play();
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "CDemo");
}

TEST_F(MenuTest, SoundTogglesKeepFlagAndIndicatorTogether) {
    start();
    // The two indicators work in opposite senses: `UnMutedSe` is active while effects can be
    // heard, `UnMutedMusic` while the music is muted. Swapping either sense breaks the checks
    // below.
    engine::SceneObject* unmutedSe = menu->UnMutedSe.get();
    menu->SE();
    EXPECT_TRUE(game::GameCanvas::Mute_SE);
    EXPECT_FALSE(unmutedSe->activeSelf());
    // Flag and indicator change within the call, but the audio source's mute is checked a frame
    // later, once the menu has had an update to pass the flag on.
    h.frame();
    EXPECT_TRUE(menu->Button_SE_AS->mute());
    menu->SE();
    EXPECT_FALSE(game::GameCanvas::Mute_SE);
    EXPECT_TRUE(unmutedSe->activeSelf());
    menu->Music();
    EXPECT_TRUE(game::GameCanvas::Mute_Music);
    EXPECT_TRUE(menu->UnMutedMusic->activeSelf());
    h.frame();
    EXPECT_TRUE(menu->MainMenuMusic->mute());
}

TEST_F(MenuTest, AMutedMenuStartsWithItsIndicatorsSayingSo) {
    // Set before the scene loads, so the indicators must take their state from the flags at start,
    // with no toggle pressed. The senses are the same opposite ones as in the toggle test.
    game::GameCanvas::Mute_SE = game::GameCanvas::Mute_Music = true;
    start();
    EXPECT_FALSE(menu->UnMutedSe->activeSelf());
    EXPECT_TRUE(menu->UnMutedMusic->activeSelf());
}

TEST_F(MenuTest, TheRewardOfferFollowsTheClockEveryFiveSeconds) {
    h.store().setInt("FirstLunch", 1);
    h.store().setString("Date", today);
    // The last view was today at 14:30, so at 15:00 half of the hour's wait is over and the fill
    // is 0.5.
    h.store().setFloat("hours", 14.5f);
    now = 15.0f;  // half an hour after the last view
    start();
    EXPECT_FALSE(rewardButton().interactable);
    EXPECT_NEAR(rewardFill(), 0.5f, 1e-4f);
    now = 15.6f;  // past the hour, but the check only comes every 5 s
    // Fifty frames make one second. These 50 and the 210 below come to 5.2 seconds, just past the
    // five-second check, which then finds 1.1 hours gone and opens the offer.
    h.frames(50);
    EXPECT_FALSE(rewardButton().interactable);
    h.frames(210);
    EXPECT_TRUE(rewardButton().interactable);
    EXPECT_FLOAT_EQ(rewardFill(), 1);
    EXPECT_TRUE(rewardButton().object().get<engine::AnimationPlayer>()->isPlaying());
}

TEST_F(MenuTest, WatchingTheRewardPaysOnceAndStartsTheHourAgain) {
    h.store().setInt("FirstLunch", 1);
    h.store().setInt("GoldCount", 120);
    // A stored date other than today's opens the offer whatever the hour, so no "hours" value is
    // needed here.
    h.store().setString("Date", "12/20/2026");
    start();
    advertsLoad();
    ASSERT_TRUE(menu->advertScript->rewardedAd->isLoaded());
    ASSERT_TRUE(rewardButton().interactable);
    // The clock moves before the press, so the stored hour must be read at the moment of watching,
    // not when the menu started.
    now = 9.25f;
    menu->WatchReward();
    // The reward adds 300 to the 120 held. It is paid within the call, while the advert still
    // covers the screen, and the date and hour are stored along with it.
    EXPECT_EQ(h.store().getInt("GoldCount"), 420);
    EXPECT_EQ(menu->CurrentGold->text, "420");
    EXPECT_EQ(h.store().getString("Date"), today);
    EXPECT_FLOAT_EQ(h.store().getFloat("hours"), 9.25f);
    EXPECT_FALSE(rewardButton().interactable);
    EXPECT_FLOAT_EQ(rewardFill(), 0);
    EXPECT_TRUE(engine::ads::AdService::instance().covering());
    engine::ads::AdService::instance().closeCovering();
    // The next check, five seconds on, keeps the offer shut for the rest of the hour.
    now = 9.5f;
    // 260 frames are 5.2 seconds, enough for one check. From 9.25 to 9.5 a quarter of the hour has
    // passed, hence the fill of 0.25.
    h.frames(260);
    EXPECT_FALSE(rewardButton().interactable);
    EXPECT_NEAR(rewardFill(), 0.25f, 1e-4f);
    EXPECT_EQ(h.store().getInt("GoldCount"), 420);
}

// The balance is never below 0 and never past the largest int: a save holding less reads as 0, and
// the reward adds to it through the same clamped sum as a payout.
TEST_F(MenuTest, TheRewardAndTheGoldLabelKeepTheBalanceWithinAnInt) {
    struct Case {
        int stored;
        const char* shown;
        int afterReward;
    };
    for (Case c :
         {Case{-500, "0", 300}, Case{INT_MIN, "0", 300}, Case{INT_MAX - 100, "2147483547", INT_MAX},
          Case{INT_MAX, "2147483647", INT_MAX}}) {
        SCOPED_TRACE(c.stored);
        // Each case gets a harness and store of its own, so no balance or reward date is left from
        // the case before. The fixture's own harness stays without a scene here.
        leveltest::LevelHarness fresh;
        fresh.store().setInt("FirstLunch", 1);
        fresh.store().setInt("GoldCount", c.stored);
        fresh.store().setString("Date", "12/20/2026");
        ASSERT_TRUE(fresh.load("MainMenu"));
        fresh.frame();
        auto* m = fresh.tagged("MainCamera")->get<MainMenuCanvas>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->CurrentGold->text, c.shown);
        engine::ads::AdService::instance().tick(2);
        fresh.frame();
        ASSERT_TRUE(m->advertScript->rewardedAd->isLoaded());
        m->WatchReward();
        EXPECT_EQ(fresh.store().getInt("GoldCount"), c.afterReward);
        EXPECT_EQ(m->CurrentGold->text, std::to_string(c.afterReward));
        // The advert service is reached through a shared instance, so the covering advert is
        // closed before the next case begins.
        engine::ads::AdService::instance().closeCovering();
    }
}

// No advert to show: while one is still on its way the offer says so; only when loading failed
// does it speak of the connection. Either way for five seconds, then the offer again.
TEST_F(MenuTest, NoLoadedAdvertSaysWhyForFiveSeconds) {
    const struct {
        bool loads;
        bool waited;
        const char* text;
    } cases[] = {{true, false, MainMenuCanvas::LoadingText},
                 {false, true, MainMenuCanvas::NoAdvertText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::AppSettings s = engine::AppSettings::get();
        s.ads.loadSucceeds = c.loads;
        // Has to come before `start`, since the menu asks for its advert as it loads. The
        // fixture's constructor sets fresh settings for the next test.
        engine::AppSettings::set(s);
        h.store().setInt("FirstLunch", 1);
        h.store().setInt("GoldCount", 50);
        start();
        if (c.waited) advertsLoad();  // and failed
        ASSERT_TRUE(rewardButton().interactable);
        menu->WatchReward();
        EXPECT_EQ(rewardText(), c.text);
        EXPECT_EQ(h.store().getInt("GoldCount"), 50);
        // 240 frames are 4.8 seconds, so the message still stands; 20 more make 5.2 and bring the
        // offer back.
        h.frames(240);
        EXPECT_EQ(rewardText(), c.text);  // the countdown's second ticks leave it alone
        h.frames(20);
        EXPECT_EQ(rewardText(), "Watch advertisement  & Earn 250 Gold");
        EXPECT_NE(menu->advertScript->rewardedAd, nullptr);  // a new load was asked for
    }
}

// While the offer is locked its label counts down to the next one, second by second.
TEST_F(MenuTest, TheLockedOfferCountsDownToTheNextOne) {
    h.store().setInt("FirstLunch", 1);
    h.store().setString("Date", today);
    h.store().setFloat("hours", 14.5f);
    now = 15.0f;
    start();
    EXPECT_EQ(rewardText(), "Next reward in 30:00");
    // The next offer is due at 15:30. At 15:00 that leaves 30:00, and 55 seconds later 29:05.
    now = 15.0f + 55 / 3600.0f;
    h.frames(50);  // one second: the next tick
    EXPECT_EQ(rewardText(), "Next reward in 29:05");
    // At 15:36 the remaining time is already negative, yet the label must hold at 00:01. Only the
    // five-second check reopens the offer, and the 300 frames run in all, six seconds, take the
    // test past it.
    now = 15.6f;  // the hour is up: the countdown waits at its last second for the check
    h.frames(50);
    EXPECT_EQ(rewardText(), "Next reward in 00:01");
    h.frames(200);
    EXPECT_TRUE(rewardButton().interactable);
    EXPECT_EQ(rewardText(), "Watch advertisement  & Earn 250 Gold");
}

TEST_F(MenuTest, SharingUnlocksALockedTrucktorAndKeepsAnOwnedOnesUpgrades) {
    struct Case {
        int stored, after;
    };
    // 20000 and a missing key both mean locked and become 10000. Other values belong to an owned
    // vehicle and must survive sharing: 11230 stays as it is, and so does 19999, just under the
    // locked value.
    for (Case c : {Case{20000, 10000}, Case{0, 10000}, Case{11230, 11230}, Case{19999, 19999}}) {
        SCOPED_TRACE(c.stored);
        leveltest::LevelHarness fresh;
        fresh.store().setInt("FirstLunch", 1);
        // For 0 the key is left unset, so this case checks the store's default rather than a
        // stored zero.
        if (c.stored) fresh.store().setInt("Trucktor", c.stored);
        ASSERT_TRUE(fresh.load("MainMenu"));
        fresh.frame();
        auto* m = fresh.tagged("MainCamera")->get<MainMenuCanvas>();
        m->ShareGame();
        EXPECT_EQ(fresh.store().getInt("Trucktor"), c.after);
        EXPECT_FALSE(m->ShareLock->activeSelf());
        const auto& sheet = engine::platform::shareSheet();
        EXPECT_TRUE(sheet.open);
        EXPECT_EQ(sheet.title, "Share Via");
        // Built from the store host and app id that the constructor put into the settings, so
        // changing either there changes this text.
        EXPECT_EQ(sheet.text,
                  "https://play.example.com/store/apps/details?id=com.example.torquetrails");
        engine::platform::closeShareSheet();
    }
}

TEST_F(MenuTest, RatingAndPrivacyOpenOnlyTheAddressesTheSettingsHold) {
    start();
    menu->RateUs();
    EXPECT_EQ(engine::platform::lastOpenedAddress(),
              "market://details?id=com.example.torquetrails");
    // Pressing the button is what counts as having rated; this same key keeps the rating button's
    // animation still in later starts.
    EXPECT_EQ(h.store().getInt("Rateus"), 1);
    menu->PrivacyPolicy();
    EXPECT_EQ(engine::platform::lastOpenedAddress(), "https://example.com/privacy");
}

TEST_F(MenuTest, AttentionAnimationsAskForTheTutorialFirstAndTheRatingAfter) {
    struct Case {
        int learned, rated;
        bool tutorialCalls, ratingCalls;
    };
    // At most one button calls for attention. Until the tutorial is learned the rating button
    // stays still even though nothing was rated; once both are done neither moves.
    for (Case c : {Case{0, 0, true, false}, Case{1, 0, false, true}, Case{1, 1, false, false}}) {
        SCOPED_TRACE(std::to_string(c.learned) + "," + std::to_string(c.rated));
        leveltest::LevelHarness fresh;
        fresh.store().setInt("H_LearnedTOPLay?", c.learned);
        fresh.store().setInt("Rateus", c.rated);
        ASSERT_TRUE(fresh.load("MainMenu"));
        fresh.frame();
        auto* tutorial = fresh.find("MenuCanvas/MainMenu/LearnToPlayButton");
        auto* rating = fresh.find("MenuCanvas/MainMenu/RateUsButton");
        EXPECT_EQ(tutorial->get<engine::AnimationPlayer>()->isPlaying(), c.tutorialCalls);
        EXPECT_EQ(rating->get<engine::AnimationPlayer>()->isPlaying(), c.ratingCalls);
    }
}

TEST_F(MenuTest, FirstLevelsAndTheTutorialLoadOnlyScenesTheGameHas) {
    // `LearnToPlay` must find out that the scene is missing before it stores the learned flag or
    // destroys the banner. Otherwise the player would stay in the menu with both already used up.
    h.content().removeScene("LearnToPlay");
    start();
    menu->LearnToPlay();  // no tutorial scene: nothing is spent on it
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "MainMenu");
    EXPECT_EQ(h.store().getInt("H_LearnedTOPLay?"), 0);
    EXPECT_TRUE(menu->advertScript->bannerView && !menu->advertScript->bannerView->isDestroyed());
    menu->LoadF0();
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "F0");
    // Starting the first level also counts as having learned to play, though the tutorial was not
    // opened.
    EXPECT_EQ(h.store().getInt("H_LearnedTOPLay?"), 1);
}

// --- Level buttons --------------------------------------------------------------------------

class LevelButtonsTest : public MenuTest {
  protected:
    // Pretends the cave's scenes exist (they load the forest's first level's file).
    void withCaveScenes() {
        // The cave has nine buttons, C0 to C8, so its last index is 8, the number its completion
        // is divided by.
        for (int i = 0; i <= 8; ++i)
            h.content().addScene("C" + std::to_string(i), h.content().sceneFile("F0"));
    }
    engine::SceneObject* button(const std::string& name) {
        return find("CavePanel/Levels/" + name);
    }
    void openCave() {
        // Follows the player's path through the panels, because the level buttons sit under the
        // cave's panel. The frame lets them update once shown, before a test reads their look.
        menu->OpenMotoSelectPanel();
        menu->Play();
        menu->OpenCavePanel();
        h.frame();
    }
    bool looksOpen(const std::string& name) {
        engine::SceneObject* b = button(name);
        // Child 0 is the open look and child 1 the locked one. Both are checked, so a button
        // showing both or neither doesn't pass as open.
        return b->child(0)->activeSelf() && !b->child(1)->activeSelf();
    }
};

TEST_F(LevelButtonsTest, TheStoredLevelOpensEveryButtonUpToIt) {
    withCaveScenes();
    h.store().setInt("CaveLVLReached", 3);
    start();
    openCave();
    // The stored value is an index and is itself included: 3 opens the four buttons C0 to C3.
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(looksOpen("C" + std::to_string(i)), i <= 3) << i;
}

TEST_F(LevelButtonsTest, AStoredLevelBelowZeroStillOpensTheFirstLevel) {
    withCaveScenes();
    h.store().setInt("CaveLVLReached", std::numeric_limits<int>::min());
    start();
    openCave();
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(looksOpen("C" + std::to_string(i)), i == 0) << i;
    // The lowest int must be read as level 0, not lead a button to report that its own name is
    // wrong.
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("named like its scene"), std::string::npos) << l;
}

TEST_F(LevelButtonsTest, ALockedPressShakesAndLoadsNothingAnOpenOneLoadsItsLevel) {
    withCaveScenes();
    h.store().setInt("CaveLVLReached", 3);
    start();
    // The banner has to be loaded first, or its visibility after the locked press would show
    // nothing.
    advertsLoad();
    openCave();
    auto* locked = button("C5")->get<game::LevelsButtons>();
    // One handler takes both kinds of press. C5 lies past the stored 3, so it shakes and sounds;
    // the frame that follows shows that no scene load was asked for.
    locked->LockEffect();
    EXPECT_TRUE(locked->Anim->isPlaying());
    EXPECT_TRUE(locked->LockedAS->isPlaying());
    EXPECT_TRUE(logged("0"));  // the desert's stored level, then the button's index
    EXPECT_TRUE(logged("5"));
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "MainMenu");
    EXPECT_TRUE(menu->advertScript->bannerView->isVisible());

    // The open press comes last because it leaves the menu. The banner is destroyed within the
    // call, so it is checked before the frame that switches scenes, while `menu` can still be
    // used.
    auto* open = button("C2")->get<game::LevelsButtons>();
    open->LockEffect();
    EXPECT_FALSE(open->Anim->isPlaying());
    EXPECT_TRUE(menu->advertScript->bannerView->isDestroyed());
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "C2");
}

TEST_F(LevelButtonsTest, WithSoundEffectsMutedALockedPressShakesSilently) {
    withCaveScenes();
    start();
    openCave();
    menu->SE();
    // The mute flag reaches the audio sources on an update, so a frame must pass before the press.
    h.frame();
    // Nothing is stored for the cave, so only C0 is open and C1 is the first locked button.
    auto* locked = button("C1")->get<game::LevelsButtons>();
    locked->LockEffect();
    EXPECT_TRUE(locked->Anim->isPlaying());
    EXPECT_TRUE(locked->LockedAS->mute());
}

TEST_F(LevelButtonsTest, AnOpenLevelWithoutASceneStaysLockedLookingAndSaysWhy) {
    h.store().setInt("CaveLVLReached", 3);
    h.content().removeScene("C2");  // a catalogue without that level
    start();
    openCave();
    EXPECT_FALSE(looksOpen("C2"));
    auto* b = button("C2")->get<game::LevelsButtons>();
    // Progress and scene are separate questions: index 2 is within the stored 3, so the level is
    // open, but without a scene the button keeps its locked look and a press shakes it like a
    // locked one.
    EXPECT_TRUE(b->isOpen());
    EXPECT_FALSE(b->hasScene());
    b->LockEffect();
    EXPECT_TRUE(b->Anim->isPlaying());
    EXPECT_TRUE(logged("LevelsButtons: C2 has no scene yet"));
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "MainMenu");
}

}  // namespace
