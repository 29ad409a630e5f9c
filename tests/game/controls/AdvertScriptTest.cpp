/*
 * Runs the advertising script in a bare scene, with no executable or frame loop, and checks which
 * adverts it requests, what it logs and when the rating panel appears. Each test builds a rig that
 * puts its own settings, store, content, log sink and debug flag in place process-wide, then calls
 * start to attach the script and run its start. Whatever that start depends on, such as the static
 * run counter and the stored rating, has to be set before the call. Afterwards a test moves the
 * SDK's clock by hand and reads results from the script's pointers, the SDK singleton and the
 * caught lines.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameModule.hpp"
#include "ads/AdvertScript.hpp"
#include "app/GraphicsModule.hpp"
#include "core/Content.hpp"
#include "core/Log.hpp"
#include "core/Registry.hpp"
#include "core/Scene.hpp"
#include "frontend/MainMenuCanvas.hpp"
#include "game/app/GameProcess.hpp"
#include "platform/AppSettings.hpp"
#include "platform/Platform.hpp"
#include "platform/Store.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/UILayout.hpp"

using namespace engine;
using game::AdvertScript;
using game::MainMenuCanvas;

namespace {

// A scene of a given name with the camera's advertising script and, if asked, the game canvas,
// over the game's content (for the rating panel template), a fresh store and a fresh SDK. The
// debug log is caught line by line.
class AdRig {
  public:
    explicit AdRig(const std::string& sceneName, bool withCanvas = true)
        : store_(Store::open(dir_.str())), scene(sceneName, &content_) {
        // The registry is shared by the whole process while rigs come and go, several per test in
        // the looped cases, so registration runs for the first rig alone.
        static bool registered = false;
        if (!registered) {
            registerGraphics(Registry::instance());
            game::registerGame();
            registered = true;
        }
        AppSettings s;
        // Two different ids: this one ends up in the store page address that the rate button
        // opens, while ads.appId is the one the SDK reports back after it is initialized.
        s.appId = "com.example.torquetrails";
        s.storeHost = "play.example.com";
        s.ads.appId = "ca-app-pub-test~1";
        s.ads.bannerUnitId = "banner-unit";
        s.ads.interstitialUnitId = "interstitial-unit";
        s.ads.rewardedUnitId = "rewarded-unit";
        // Adverts become ready one second after the request, so a test sees the unloaded state
        // first and gets past it with wait(1.5f).
        s.ads.loadDelaySeconds = 1;
        AppSettings::set(s);
        ads::AdService::instance().reset();
        platform::setDryRun(true);
        Store::setCurrent(store_.get());
        Content::setCurrent(&content_);
        // The sink captures this rig's address, so the destructor must put the old sink back
        // before lines is destroyed.
        previousSink_ = setLogSink([this](const std::string& line) { lines.push_back(line); });
        previousDebug_ = setDebugLog(true);  // the advert events are developer lines
        if (withCanvas) {
            SceneObject* canvas = scene.createObject("GameCanvas");
            canvas->tag = "GameCanvas";
            canvas->add<Canvas>();
        }
        camera_ = scene.createObject("Main Camera");
        camera_->tag = "MainCamera";
    }
    ~AdRig() {
        setLogSink(previousSink_);
        setDebugLog(previousDebug_);
        Store::setCurrent(nullptr);
        // Clears the current content only if it is still this rig's, so content that something
        // else has made current since then is left alone.
        if (Content::current() == &content_)
            Content::setCurrent(nullptr);  // later tests must not see it
        ads::AdService::instance().reset();
    }

    // Separate from the constructor so a test can still write to the store before the script
    // starts. The panel's template name is filled in between adding the script and runStarts, so
    // it is already there when the start runs.
    AdvertScript& start() {
        script = camera_->add<AdvertScript>();
        script->RateUsPanel.name = "ui/RateUsPanel";
        scene.runStarts();
        return *script;
    }
    // Advances the ad service alone; the scene gets no frame, so nothing but the SDK's own timing
    // moves.
    void wait(float seconds) { ads::AdService::instance().tick(seconds); }
    // Matches a whole line exactly, not a part of one.
    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    Store& store() { return *store_; }

  private:
    gametest::TempDir dir_;
    std::unique_ptr<Store> store_;
    Content content_{Content::defaultRoot()};
    LogSink previousSink_;
    bool previousDebug_ = false;
    SceneObject* camera_ = nullptr;

  public:
    // Declared after content_ and store_, so it is built after them and destroyed before them; it
    // holds a pointer to content_ from construction on.
    Scene scene;
    AdvertScript* script = nullptr;
    std::vector<std::string> lines;
};

struct SceneCase {
    const char* scene;
    bool banner, rewarded, interstitial;
};

TEST(AdvertScriptTest, EachSceneStartRequestsItsOwnAdverts) {
    for (const SceneCase& c :
         {SceneCase{"MainMenu", true, true, false}, SceneCase{"F0", false, false, true},
          SceneCase{"LearnToPlay", false, false, true}, SceneCase{"CDemo", false, false, true}}) {
        SCOPED_TRACE(c.scene);
        // The counter is static and outlives the rig, so it is set before the start that logs it
        // and put back to 0 at the end of the pass.
        MainMenuCanvas::RateUsCounter = 3;
        AdRig rig(c.scene);
        AdvertScript& ads = rig.start();
        auto& sdk = ads::AdService::instance();
        EXPECT_TRUE(sdk.initialized());
        EXPECT_EQ(sdk.appId(), "ca-app-pub-test~1");
        ASSERT_FALSE(rig.lines.empty());
        // The counter must be the very first line caught since the sink was installed, so neither
        // building the rig nor the start may log anything ahead of it.
        EXPECT_EQ(rig.lines.front(), "3");
        EXPECT_EQ(ads.bannerView != nullptr, c.banner);
        EXPECT_EQ(ads.rewardedAd != nullptr, c.rewarded);
        EXPECT_EQ(ads.interstitial != nullptr, c.interstitial);
        if (ads.bannerView) EXPECT_EQ(ads.bannerView->position(), ads::BannerPosition::Top);
        rig.wait(1.5f);
        if (c.banner) EXPECT_EQ(sdk.visibleBanners().size(), 1u);
        if (c.interstitial) EXPECT_TRUE(ads.interstitial->isLoaded());
        if (c.rewarded) EXPECT_TRUE(ads.rewardedAd->isLoaded());
        MainMenuCanvas::RateUsCounter = 0;
    }
}

struct HandlerCase {
    // Takes the script as an argument because the table of cases is built before the rig and its
    // adverts exist.
    std::function<void(AdvertScript&)> fire;
    const char* line;
};

TEST(AdvertScriptTest, EverySdkEventWritesItsLine) {
    using ads::Reward;
    // Events are fired straight on the advert objects, so no case depends on an advert having
    // loaded or being on screen.
    std::vector<HandlerCase> cases = {
        {[](AdvertScript& a) { a.bannerView->OnAdLoaded.fire(); }, "HandleAdLoaded event received"},
        {[](AdvertScript& a) { a.bannerView->OnAdFailedToLoad.fire("No fill"); },
         "HandleFailedToReceiveAd event received with message: No fill"},
        {[](AdvertScript& a) { a.bannerView->OnAdOpening.fire(); },
         "HandleAdOpened event received"},
        {[](AdvertScript& a) { a.bannerView->OnAdClosed.fire(); }, "HandleAdClosed event received"},
        {[](AdvertScript& a) { a.bannerView->OnAdLeavingApplication.fire(); },
         "HandleAdLeftApplication event received"},
        {[](AdvertScript& a) { a.interstitial->OnAdLoaded.fire(); },
         "HandleInterstitialLoaded event received"},
        {[](AdvertScript& a) { a.interstitial->OnAdFailedToLoad.fire("Timeout"); },
         "HandleInterstitialFailedToLoad event received with message: Timeout"},
        {[](AdvertScript& a) { a.interstitial->OnAdOpening.fire(); },
         "HandleInterstitialOpened event received"},
        {[](AdvertScript& a) { a.interstitial->OnAdClosed.fire(); },
         "HandleInterstitialClosed event received"},
        {[](AdvertScript& a) { a.interstitial->OnAdLeavingApplication.fire(); },
         "HandleInterstitialLeftApplication event received"},
        {[](AdvertScript& a) { a.rewardedAd->OnAdLoaded.fire(); },
         "HandleRewardedAdLoaded event received"},
        {[](AdvertScript& a) { a.rewardedAd->OnAdFailedToLoad.fire("No fill"); },
         "HandleRewardedAdFailedToLoad event received with message: No fill"},
        {[](AdvertScript& a) { a.rewardedAd->OnAdOpening.fire(); },
         "HandleRewardedAdOpening event received"},
        {[](AdvertScript& a) { a.rewardedAd->OnAdFailedToShow.fire("Not loaded"); },
         "HandleRewardedAdFailedToShow event received with message: Not loaded"},
        {[](AdvertScript& a) { a.rewardedAd->OnAdClosed.fire(); },
         "HandleRewardedAdClosed event received"},
        {[](AdvertScript& a) {
             a.rewardedAd->OnUserEarnedReward.fire(Reward{300, "coins"});
         },
         "HandleRewardedAdRewarded event received for 300 coins"},
    };
    AdRig rig("MainMenu");
    AdvertScript& ads = rig.start();
    ads.RequestInterstitial();  // the menu has no interstitial of its own
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Drops what the start or the previous case wrote. The comparison below is with the whole
        // list, so a handler that logs twice, or a second handler on the same event, fails too.
        // The SDK clock is not ticked here, so pending loads add no lines.
        rig.lines.clear();
        c.fire(ads);
        EXPECT_EQ(rig.lines, std::vector<std::string>{c.line});
    }
}

TEST(AdvertScriptTest, AdvertsShowOnlyOnceLoaded) {
    AdRig rig("F0");
    AdvertScript& ads = rig.start();
    // F0 requests an interstitial by itself but no rewarded ad, so that one is asked for by hand.
    ads.CreateAndLoadRewardedAd();
    rig.lines.clear();
    ads.ShowInterstitial();
    ads.ShowRewardedAd();
    EXPECT_EQ(rig.lines, (std::vector<std::string>{"Interstitial is not ready yet",
                                                   "Rewarded ad is not ready yet"}));
    // A refused show must leave nothing covering the game.
    EXPECT_EQ(ads::AdService::instance().covering(), nullptr);
    rig.wait(1.5f);
    ads.ShowInterstitial();
    auto& sdk = ads::AdService::instance();
    EXPECT_EQ(sdk.covering(), ads.interstitial.get());
    EXPECT_TRUE(sdk.appPaused());  // the script asked the SDK to hold the app while covered
    EXPECT_TRUE(rig.logged("HandleInterstitialOpened event received"));
    sdk.closeCovering();
    EXPECT_TRUE(rig.logged("HandleInterstitialClosed event received"));
}

TEST(AdvertScriptTest, TheShowOperationsAreReachableByName) {
    // The finish flag and the crash sensor reach the script by operation name and timer.
    AdRig rig("F0");
    AdvertScript& ads = rig.start();
    rig.lines.clear();
    // The result tells that the name was found, not that an advert was shown: it is true here
    // although the interstitial is not ready.
    EXPECT_TRUE(ads.callOperation("ShowInterstitial"));
    EXPECT_TRUE(ads.callOperation("ShowRateUsPanel"));
    EXPECT_EQ(rig.lines, std::vector<std::string>{"Interstitial is not ready yet"});
}

struct PanelCase {
    int rated;
    int counter;
    bool canvas;
    bool exists;
};

TEST(AdvertScriptTest, TheRatingPanelExistsOnlyForAnUnratedGameAfterEightRuns) {
    // The first case meets every condition and each of the others breaks just one: 7 runs instead
    // of 8, a game already rated, no canvas to hold the panel.
    for (const PanelCase& c : {PanelCase{0, 8, true, true}, PanelCase{0, 7, true, false},
                               PanelCase{1, 8, true, false}, PanelCase{0, 8, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "Rateus " << c.rated << ", counter " << c.counter
                                          << (c.canvas ? "" : ", no canvas"));
        MainMenuCanvas::RateUsCounter = c.counter;
        AdRig rig("F0", c.canvas);
        // Has to come after the rig has opened its store and before start, which decides whether
        // to build the panel.
        rig.store().setInt("Rateus", c.rated);
        AdvertScript& ads = rig.start();
        EXPECT_EQ(ads.RateUsPanelInstance != nullptr, c.exists);
        EXPECT_EQ(ads.interstitial != nullptr, true);  // adverts are requested either way
        ads.ShowRateUsPanel();                         // harmless without a panel
        MainMenuCanvas::RateUsCounter = 0;
    }
}

TEST(AdvertScriptTest, TheRatingPanelTogglesClosesAndRates) {
    MainMenuCanvas::RateUsCounter = 8;
    AdRig rig("F0");
    AdvertScript& ads = rig.start();
    // The panel was built during start, so the counter can go back to 0 here, before an assertion
    // can end the test early.
    MainMenuCanvas::RateUsCounter = 0;
    SceneObject* panel = ads.RateUsPanelInstance.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), rig.scene.findWithTag("GameCanvas"));
    EXPECT_FLOAT_EQ(panel->localScale().x, 0.9f);
    EXPECT_FALSE(panel->activeSelf());
    ads.ShowRateUsPanel();
    EXPECT_TRUE(panel->activeSelf());
    // Shrunk to 0.9, its dimmed backdrop still covers the whole screen, so no pedal at the edge
    // can be pressed through it.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}}) {
        auto& layout = rig.scene.service<UILayout>();
        // Node bounds depend on the screen size, so the layout is computed again for each size
        // before the node is looked up.
        layout.compute(w, h);
        const UINode* node = layout.node(panel);
        ASSERT_NE(node, nullptr);
        // Points one pixel inside each corner. A backdrop merely as wide as the screen would, at
        // scale 0.9, cover 1152 of 1280 pixels, leaving 64 bare on each side and missing all four
        // points.
        for (Vec2 corner :
             {Vec2{1, 1}, Vec2{w - 1.0f, 1}, Vec2{1, h - 1.0f}, Vec2{w - 1.0f, h - 1.0f}})
            EXPECT_TRUE(node->contains(corner))
                << w << "x" << h << " " << corner.x << "," << corner.y;
    }
    // Buttons are found by position: in the panel's second child, child 0 rates and child 1
    // closes. Reordering the template breaks these lines.
    panel->child(1)->child(1)->get<Button>()->click();  // close
    EXPECT_FALSE(panel->activeSelf());
    ads.ShowRateUsPanel();
    panel->child(1)->child(0)->get<Button>()->click();  // rate
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(platform::lastOpenedAddress(), "market://details?id=com.example.torquetrails");
    // The same key and value that keep the panel from being built in the already rated case above,
    // so rating once stops later prompts.
    EXPECT_EQ(rig.store().getInt("Rateus"), 1);
}

}  // namespace
