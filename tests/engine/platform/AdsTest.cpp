/*
 * Takes adverts through load, show, close and drop against the one shared AdService, on time that
 * moves only when a test steps it. A typical advert test hooks handlers that append to a list,
 * asks for a load, ticks past the one-second delay and compares the list, so order counts as well
 * as content. The last test leaves adverts aside and checks which addresses the platform agrees to
 * open under the settings made before each test.
 */
#include <gtest/gtest.h>

#include "platform/Ads.hpp"
#include "platform/AppSettings.hpp"
#include "platform/Platform.hpp"

using namespace engine;
using namespace engine::ads;

namespace {

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AdService::instance().reset();
        AppSettings s;
        s.appId = "com.example.game";
        s.storeHost = "store.example";
        s.privacyPolicyUrl = "https://example.com/privacy";
        s.ads.loadDelaySeconds = 1;
        AppSettings::set(s);
    }
    void tick(float seconds) {
        // Adding 0.1f drifts, so the 1e-4 slack keeps a sum just short of the target from buying
        // an extra step: tick(0.9f) makes 9 steps.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) AdService::instance().tick(0.1f);
    }
    std::vector<std::string> events;
};

TEST_F(AdsTest, AnAdvertLoadsAfterTheDelayAndReportsBetweenFrames) {
    InterstitialAd ad("unit");
    ad.OnAdLoaded += [this] { events.push_back("loaded"); };
    ad.loadAd({});
    EXPECT_TRUE(events.empty());  // never inside the call that asked
    // Nine steps stop short of the 1 s delay; the two after them bring the total to 1.1 s.
    tick(0.9f);
    EXPECT_FALSE(ad.isLoaded());
    tick(0.2f);
    EXPECT_TRUE(ad.isLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(AdsTest, AFailingLoadReportsTheMessageAndNeverShows) {
    AppSettings s = AppSettings::get();
    s.ads.loadSucceeds = false;
    s.ads.failureMessage = "No fill";
    AppSettings::set(s);
    InterstitialAd ad("unit");
    ad.OnAdFailedToLoad += [this](const std::string& m) { events.push_back("failed: " + m); };
    ad.loadAd({});
    tick(1.5f);
    EXPECT_EQ(events, std::vector<std::string>{"failed: No fill"});
    ad.show();
    EXPECT_EQ(AdService::instance().covering(), nullptr);
}

TEST_F(AdsTest, AShownInterstitialCoversThePausedAppUntilClosed) {
    AdService::instance().setPauseAppWhileCovering(true);
    InterstitialAd ad("unit");
    ad.OnAdOpening += [this] { events.push_back("opening"); };
    ad.OnAdClosed += [this] { events.push_back("closed"); };
    ad.show();  // not loaded: nothing happens
    EXPECT_FALSE(AdService::instance().appPaused());
    ad.loadAd({});
    tick(1.1f);
    ad.show();
    EXPECT_EQ(AdService::instance().covering(), &ad);
    EXPECT_TRUE(AdService::instance().appPaused());
    AdService::instance().closeCovering();
    EXPECT_FALSE(AdService::instance().appPaused());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(ad.isLoaded());  // shown once; the scene loads a new one next time
}

TEST_F(AdsTest, ARewardedAdvertPaysOnCloseAndHeadlessRunsCloseByThemselves) {
    AdService::instance().setAutoClose(2);
    RewardedAd ad("unit");
    ad.OnUserEarnedReward += [this](const Reward& r) {
        events.push_back("reward " + std::to_string(r.amount) + " " + r.type);
    };
    ad.OnAdClosed += [this] { events.push_back("closed"); };
    ad.OnAdFailedToShow += [this](const std::string&) { events.push_back("failed to show"); };
    // A show before the load only reports a failure. The later one opens, and the 21 steps after
    // it outlast the 2 s set above, so it closes without closeCovering(), the reward coming before
    // the close.
    ad.show();
    ad.loadAd({});
    tick(1.1f);
    ad.show();
    tick(2.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"failed to show", "reward 10 coins", "closed"}));
}

TEST_F(AdsTest, ABannerShowsItselfOnceLoadedAndDroppedAdvertsLeaveTheService) {
    auto banner = std::make_unique<BannerView>("unit", BannerPosition::Top);
    banner->loadAd({});
    EXPECT_TRUE(AdService::instance().visibleBanners().empty());
    tick(1.1f);
    EXPECT_EQ(AdService::instance().visibleBanners().size(), 1u);
    banner->destroy();
    EXPECT_TRUE(AdService::instance().visibleBanners().empty());
    // The load is still pending when this advert is freed, and the ticks then run past its due
    // time.
    auto dropped = std::make_unique<RewardedAd>("unit");
    dropped->loadAd({});
    dropped.reset();  // replaced without destroy(), as the menu does
    tick(2);          // must not touch the freed advert
    SUCCEED();
}

TEST_F(AdsTest, OnlyAddressesFromTheSettingsOpen) {
    platform::setDryRun(true);
    EXPECT_EQ(platform::ratingAddress(), "market://details?id=com.example.game");
    EXPECT_EQ(platform::storePageAddress(),
              "https://store.example/store/apps/details?id=com.example.game");
    EXPECT_TRUE(platform::openAddress("market://details?id=com.example.game"));
    EXPECT_TRUE(platform::openAddress("https://example.com/privacy"));
    // Near misses count here: the market address differs only in its id, and the last entry begins
    // with the accepted privacy address, so matching by prefix would let it through.
    for (const char* bad : {"", "file:///etc/passwd", "https://evil.example/x",
                            "market://details?id=other.app", "https://example.com/privacy; rm"})
        EXPECT_FALSE(platform::openAddress(bad)) << bad;
}

}  // namespace
