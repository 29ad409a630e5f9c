#pragma once
// The game's layer over the advertising SDK, on the object tagged "MainCamera": initialises it,
// loads the adverts that fit the scene, shows them on request, logs every advert event, and owns
// the rating panel.
#include <memory>
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "platform/Ads.hpp"

namespace game {

class AdvertScript : public engine::Behaviour {
    TT_COMPONENT(AdvertScript)
  public:
    AdvertScript();
    ~AdvertScript() override;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

    void start() override;

    void RequestBanner();
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void ShowInterstitial();
    void ShowRewardedAd();
    engine::ads::AdRequest CreateAdRequest() const { return {}; }
    void Destroy_Baner();
    void ShowRateUsPanel();
    void RateUs();

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded advert events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const engine::ads::Reward& reward);

    // The adverts belong to the script: a scene load drops them with it, so no SDK event reaches
    // a script that is gone.
    std::unique_ptr<engine::ads::InterstitialAd> interstitial;
    std::unique_ptr<engine::ads::RewardedAd> rewardedAd;
    std::unique_ptr<engine::ads::BannerView> bannerView;
    engine::TemplateRef RateUsPanel;
    engine::ObjectRef RateUsPanelInstance;

  private:
    void createRateUsPanel();

    std::unique_ptr<engine::ads::RewardedAd> showingRewardedAd_;
};

}  // namespace game
