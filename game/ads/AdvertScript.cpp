/*
 * Connects scene start and button actions to the advertising SDK. start() initialises the SDK and
 * requests the adverts, and the Show methods later present whatever has finished loading by then.
 * The three request methods follow one order: deal with the old advert, make a new one, attach its
 * handlers, then load. The rating panel is separate from the adverts: start() may build it hidden,
 * ShowRateUsPanel() toggles it, and RateUs() writes the store key that keeps later starts from
 * building it again.
 */
#include "ads/AdvertScript.hpp"

#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "platform/AppSettings.hpp"
#include "platform/Platform.hpp"
#include "platform/Store.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Button.hpp"

namespace game {

namespace {
const engine::AdSettings& settings() {
    return engine::AppSettings::get().ads;
}
}  // namespace

AdvertScript::AdvertScript() = default;
AdvertScript::~AdvertScript() = default;

// Only the panel's template is a scene field. RateUsPanelInstance is filled at run time by
// createRateUsPanel().
void AdvertScript::fields(engine::FieldVisitor& v) {
    v("RateUsPanel", RateUsPanel);
}

// The actions capture this, so they may run only while the script lives.
void AdvertScript::operations(engine::Operations& ops) {
    ops("RequestBanner", [this] { RequestBanner(); });
    ops("RequestInterstitial", [this] { RequestInterstitial(); });
    ops("CreateAndLoadRewardedAd", [this] { CreateAndLoadRewardedAd(); });
    ops("ShowInterstitial", [this] { ShowInterstitial(); });
    ops("ShowRewardedAd", [this] { ShowRewardedAd(); });
    ops("Destroy_Baner", [this] { Destroy_Baner(); });
    ops("ShowRateUsPanel", [this] { ShowRateUsPanel(); });
    ops("RateUs", [this] { RateUs(); });
}

// The SDK is configured and initialised before the first request. The main menu gets a banner and
// a rewarded advert, while any other scene gets an interstitial, which then waits for
// ShowInterstitial().
void AdvertScript::start() {
    auto& sdk = engine::ads::AdService::instance();
    sdk.setPauseAppWhileCovering(true);
    sdk.initialize(settings().appId);
    engine::debugLog(std::to_string(signals::MainMenuCanvas.RateUsCounter));
    if (scene().name() == "MainMenu") {
        RequestBanner();
        CreateAndLoadRewardedAd();
    } else {
        RequestInterstitial();
    }
    engine::Store* store = engine::Store::current();
    // The panel is built only while the player has not yet chosen to rate and the counter is above
    // 7: at 7 nothing is made, at 8 it is. Without a store the earlier choice cannot be read, so
    // no panel is made.
    if (store && store->getInt(keys::RateUs) == 0 && signals::MainMenuCanvas.RateUsCounter > 7)
        createRateUsPanel();
}

void AdvertScript::RequestBanner() {
    // The old banner is told to go before its object is replaced, so a repeated request does not
    // stack two banners.
    if (bannerView) bannerView->destroy();
    bannerView = std::make_unique<engine::ads::BannerView>(settings().bannerUnitId,
                                                           engine::ads::BannerPosition::Top);
    // Handlers are attached before loadAd(), so an event raised early in the load still finds
    // them.
    bannerView->OnAdLoaded += [this] { HandleAdLoaded(); };
    bannerView->OnAdFailedToLoad += [this](const std::string& m) { HandleAdFailedToLoad(m); };
    bannerView->OnAdOpening += [this] { HandleAdOpened(); };
    bannerView->OnAdClosed += [this] { HandleAdClosed(); };
    bannerView->OnAdLeavingApplication += [this] { HandleAdLeftApplication(); };
    bannerView->loadAd(CreateAdRequest());
}

// Same order as RequestBanner(). It only loads: a loaded interstitial stays off screen until
// ShowInterstitial(), and calling this again discards one that was never shown.
void AdvertScript::RequestInterstitial() {
    if (interstitial) interstitial->destroy();
    interstitial = std::make_unique<engine::ads::InterstitialAd>(settings().interstitialUnitId);
    interstitial->OnAdLoaded += [this] { HandleInterstitialLoaded(); };
    interstitial->OnAdFailedToLoad +=
        [this](const std::string& m) { HandleInterstitialFailedToLoad(m); };
    interstitial->OnAdOpening += [this] { HandleInterstitialOpened(); };
    interstitial->OnAdClosed += [this] { HandleInterstitialClosed(); };
    interstitial->OnAdLeavingApplication += [this] { HandleInterstitialLeftApplication(); };
    interstitial->loadAd(CreateAdRequest());
}

void AdvertScript::CreateAndLoadRewardedAd() {
    // The menu asks for the next advert right after showing one: the one on screen is dropped
    // from `rewardedAd` but stays until the player closes it.
    if (rewardedAd && rewardedAd->isShowing()) showingRewardedAd_ = std::move(rewardedAd);
    // After the move above, rewardedAd is null and this fills it afresh. An advert that was not on
    // screen is destroyed by this assignment instead. There is one holding slot, so an advert
    // parked in showingRewardedAd_ lives until the next one is parked or the script goes.
    rewardedAd = std::make_unique<engine::ads::RewardedAd>(settings().rewardedUnitId);
    rewardedAd->OnAdLoaded += [this] { HandleRewardedAdLoaded(); };
    rewardedAd->OnAdFailedToLoad +=
        [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
    rewardedAd->OnAdOpening += [this] { HandleRewardedAdOpening(); };
    rewardedAd->OnAdFailedToShow +=
        [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
    rewardedAd->OnUserEarnedReward +=
        [this](const engine::ads::Reward& r) { HandleUserEarnedReward(r); };
    rewardedAd->OnAdClosed += [this] { HandleRewardedAdClosed(); };
    rewardedAd->loadAd(CreateAdRequest());
}

// Never waits for a load: if nothing is ready, it logs and returns. It does not request a
// following advert either, so the caller does that through RequestInterstitial().
void AdvertScript::ShowInterstitial() {
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        engine::debugLog("Interstitial is not ready yet");
}

// Shows the advert held in rewardedAd, never the one parked in showingRewardedAd_. Loading the
// next one is left to CreateAndLoadRewardedAd().
void AdvertScript::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded())
        rewardedAd->show();
    else
        engine::debugLog("Rewarded ad is not ready yet");
}

// Keeps the BannerView object, so bannerView stays set until RequestBanner() replaces it.
// EndlessButton::Play() calls this before it changes scene.
void AdvertScript::Destroy_Baner() {
    if (bannerView) bannerView->destroy();
}

// A toggle, used both to open the panel and by its close button. It does nothing when start()
// built no panel.
void AdvertScript::ShowRateUsPanel() {
    if (RateUsPanelInstance) RateUsPanelInstance->setActive(!RateUsPanelInstance->activeSelf());
}

void AdvertScript::RateUs() {
    engine::platform::openAddress(engine::platform::ratingAddress());
    if (RateUsPanelInstance) RateUsPanelInstance->setActive(false);
    // This is the key start() tests. It is set as soon as the player picks the button, whether or
    // not a rating follows.
    if (engine::Store* store = engine::Store::current()) store->setInt(keys::RateUs, 1);
}

// The panel's child 1 holds its two buttons: rate first, close second.
void AdvertScript::createRateUsPanel() {
    engine::SceneObject* canvas = scene().findWithTag("GameCanvas");
    // A scene without a tagged canvas, or a script with no template set, simply goes without the
    // panel.
    if (!canvas || RateUsPanel.empty()) return;
    engine::SceneObject* panel =
        scene().instantiate(RateUsPanel.name, canvas->position(), engine::Quat{});
    if (!panel) return;
    panel->setParent(canvas, true);
    panel->setLocalScale({0.9f, 0.9f, 0.9f});
    engine::SceneObject* buttons = panel->child(1);
    // Either button may be missing from the template: its pointer is then null and the listener is
    // skipped, but the panel is still made.
    auto* rate = buttons && buttons->child(0) ? buttons->child(0)->get<engine::Button>() : nullptr;
    auto* close = buttons && buttons->child(1) ? buttons->child(1)->get<engine::Button>() : nullptr;
    if (close) close->addListener([this] { ShowRateUsPanel(); });
    if (rate) rate->addListener([this] { RateUs(); });
    // Hidden from the start, so the first ShowRateUsPanel() call shows it.
    panel->setActive(false);
    RateUsPanelInstance = panel;
}

void AdvertScript::HandleAdLoaded() {
    engine::debugLog("HandleAdLoaded event received");
}

// No retry is made: after a failed load there is no new attempt until RequestBanner() is called
// again.
void AdvertScript::HandleAdFailedToLoad(const std::string& message) {
    engine::debugLog("HandleFailedToReceiveAd event received with message: " + message);
}

void AdvertScript::HandleAdOpened() {
    engine::debugLog("HandleAdOpened event received");
}

void AdvertScript::HandleAdClosed() {
    engine::debugLog("HandleAdClosed event received");
}

void AdvertScript::HandleAdLeftApplication() {
    engine::debugLog("HandleAdLeftApplication event received");
}

void AdvertScript::HandleInterstitialLoaded() {
    engine::debugLog("HandleInterstitialLoaded event received");
}

void AdvertScript::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::debugLog("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdvertScript::HandleInterstitialOpened() {
    engine::debugLog("HandleInterstitialOpened event received");
}

void AdvertScript::HandleInterstitialClosed() {
    engine::debugLog("HandleInterstitialClosed event received");
}

void AdvertScript::HandleInterstitialLeftApplication() {
    engine::debugLog("HandleInterstitialLeftApplication event received");
}

void AdvertScript::HandleRewardedAdLoaded() {
    engine::debugLog("HandleRewardedAdLoaded event received");
}

void AdvertScript::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::debugLog("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdvertScript::HandleRewardedAdOpening() {
    engine::debugLog("HandleRewardedAdOpening event received");
}

void AdvertScript::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::debugLog("HandleRewardedAdFailedToShow event received with message: " + message);
}

// Neither frees the parked advert nor loads another. Both happen in CreateAndLoadRewardedAd().
void AdvertScript::HandleRewardedAdClosed() {
    engine::debugLog("HandleRewardedAdClosed event received");
}

void AdvertScript::HandleUserEarnedReward(const engine::ads::Reward& reward) {
    engine::debugLog("HandleRewardedAdRewarded event received for " +
                     std::to_string(reward.amount) + " " + reward.type);
}

}  // namespace game
