/*
 * Simulates adverts on a clock that moves forward only in tick(). loadAd() stamps a due time and
 * lists the advert with the service; a later tick() settles the load and fires its event. A loaded
 * banner counts as visible straight away, while the other two kinds need show(), which makes them
 * the covering advert until closeCovering() runs. The service holds plain pointers it does not
 * own, so destroy() and the destructor take an advert out of both the list and the covering slot.
 */
#include "platform/Ads.hpp"

#include <algorithm>

#include "platform/AppSettings.hpp"

namespace engine::ads {

// --- Advert --------------------------------------------------------------------------------------

Advert::~Advert() {
    // A dropped advert (the game replaces its rewarded advert without destroying it) leaves the
    // service's lists at once.
    AdService& s = AdService::instance();
    if (s.covering_ == this) s.covering_ = nullptr;
    s.untrack(this);
}

void Advert::loadAd(const AdRequest&) {
    // Destroyed is final. Any other state but Showing may load again, and a repeat call while
    // loading restarts the delay.
    if (state_ == State::Destroyed || state_ == State::Showing) return;
    AdService& s = AdService::instance();
    state_ = State::Loading;
    // With the clock at 10 and a delay of 2, the load ends in the first tick that brings the clock
    // to 12 or beyond. Even a zero delay waits for a tick.
    loadDue_ = s.clock_ + AppSettings::get().ads.loadDelaySeconds;
    s.track(this);
}

void Advert::destroy() {
    AdService& s = AdService::instance();
    if (s.covering_ == this) s.covering_ = nullptr;
    s.untrack(this);
    state_ = State::Destroyed;
}

void Advert::loaded() {
    if (AppSettings::get().ads.loadSucceeds) {
        // Set before the event, so a handler can call show() at once.
        state_ = State::Loaded;
        OnAdLoaded.fire();
    } else {
        state_ = State::Failed;
        OnAdFailedToLoad.fire(AppSettings::get().ads.failureMessage);
    }
}

void Advert::closedByPlayer() {
    state_ = State::Shown;
    OnAdClosed.fire();
}

BannerView::BannerView(std::string unitId, BannerPosition position)
    : Advert(std::move(unitId)), position_(position) {}

void InterstitialAd::show() {
    if (!isLoaded()) return;
    AdService::instance().cover(this);
    OnAdOpening.fire();
}

void RewardedAd::show() {
    if (!isLoaded()) {
        OnAdFailedToShow.fire("The ad is not loaded");
        return;
    }
    AdService::instance().cover(this);
    OnAdOpening.fire();
}

void RewardedAd::closedByPlayer() {
    const AdSettings& s = AppSettings::get().ads;
    // The reward comes before the closed event. The advert still counts as showing here, so a
    // loadAd() from a reward handler is ignored; one from an OnAdClosed handler works.
    OnUserEarnedReward.fire(Reward{s.rewardAmount, s.rewardType});
    Advert::closedByPlayer();
}

// --- AdService -----------------------------------------------------------------------------------

AdService& AdService::instance() {
    static AdService s;
    return s;
}

void AdService::initialize(const std::string& appId) {
    appId_ = appId;
    initialized_ = true;
}

void AdService::track(Advert* a) {
    // Adverts stay listed after loading, so a reload must not add a second entry: visibleBanners()
    // would return the banner twice.
    if (std::find(adverts_.begin(), adverts_.end(), a) == adverts_.end()) adverts_.push_back(a);
}

void AdService::untrack(Advert* a) {
    adverts_.erase(std::remove(adverts_.begin(), adverts_.end(), a), adverts_.end());
}

void AdService::cover(Advert* a) {
    a->state_ = Advert::State::Showing;
    covering_ = a;
    coveredSince_ = clock_;
}

void AdService::tick(float realDelta) {
    clock_ += realDelta;
    // Events fire here, never inside the call that started a load: the game sees them on the
    // main thread between frames, as it would from the real SDK's dispatcher.
    auto due = adverts_;
    for (Advert* a : due)
        if (a->state_ == Advert::State::Loading && a->loadDue_ <= clock_) a->loaded();
    if (covering_ && autoClose_ > 0 && clock_ - coveredSince_ >= autoClose_) closeCovering();
}

void AdService::closeCovering() {
    Advert* a = covering_;
    if (!a) return;
    // Cleared before the events, so a handler that shows another advert keeps its place as the
    // covering one.
    covering_ = nullptr;
    a->closedByPlayer();
}

std::vector<const BannerView*> AdService::visibleBanners() const {
    std::vector<const BannerView*> out;
    for (Advert* a : adverts_)
        if (auto* b = dynamic_cast<BannerView*>(a); b && b->isVisible()) out.push_back(b);
    return out;
}

void AdService::reset() {
    adverts_.clear();
    covering_ = nullptr;
    clock_ = coveredSince_ = 0;
    pauseWhileCovering_ = initialized_ = false;
    appId_.clear();
}

}  // namespace engine::ads
