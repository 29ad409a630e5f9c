#pragma once
// The main menu, on the menu scene's object tagged "MainCamera": switches the menu's panels,
// runs the first-launch set-up and shows the gold balance and each world's completion, toggles
// sound effects and music, starts the tutorial and the levels, opens the rating and privacy pages,
// shares the game (which unlocks the Trucktor) and runs the hourly rewarded-advert offer.
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "garage/GarageMenu.hpp"
#include "state/RaceSignals.hpp"
#include "ui/Language.hpp"

namespace engine {
class AnimationPlayer;
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class AdvertScript;
class MotoSelect;

class MainMenuCanvas : public GarageMenu {
    TT_COMPONENT(MainMenuCanvas)
  public:
    // Runs ended since the last interstitial advert / rating prompt; they live for the
    // program run and no scene load resets them.
    static inline int& looseCounter = signals::MainMenuCanvas.looseCounter;
    static inline int& RateUsCounter = signals::MainMenuCanvas.RateUsCounter;
    // Garage scroll position per vehicle index; rebuilt each time the main menu starts.
    static inline std::vector<float>& ScrollBarValue = signals::MainMenuCanvas.ScrollBarValue;

    static constexpr int RewardGold = 300;
    static constexpr float CheckRewardInterval = 5;
    static constexpr const char* NoAdvertText =
        "No internet access, please check your connections and try again";
    static constexpr const char* LoadingText = "The advert is loading, try again in a moment";
    static constexpr const char* OfferText =
        engine::untranslated("Watch advertisement  & Earn 250 Gold");
    // While the offer is locked its label counts down to the next one, once a second.
    static constexpr float CountdownInterval = 1;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void awake() override;
    void start() override;
    void update() override;

    // --- Button actions
    void Play();
    void LearnToPlay();
    void LoadF0() { loadFirstLevel("F0"); }
    void LoadC0() { loadFirstLevel("C0"); }
    void LoadI0() { loadFirstLevel("I0"); }
    void LoadD0() { loadFirstLevel("D0"); }
    void OpenMotoSelectPanel();
    void BackToMainMEnu();
    void BackToLVLPanel();
    void OpenForestPanel() { openWorld(ForestPanel); }
    void OpenCavePanel() { openWorld(CavePanel); }
    void OpenIcePanel() { openWorld(IcePanel); }
    void OpenDesertPanel() { openWorld(DesertPanel); }
    void BackToLunchMenu();
    void Statistics();
    void SE();
    void Music();
    void RateUs();
    void PrivacyPolicy();
    void WatchReward();
    void ShareGame();

    // --- Used by the garage and the shop: first-launch set-up when due, then the balance.
    void Gold() override;
    // Each world's completion text and bar.
    void PercantageBar();
    // Whether the hourly offer is open; sets the reward button to match.
    void CheckReward();
    // The offer's text back after the no-advert message: the offer, or the countdown to it.
    void ChangeText();
    // The countdown on the locked offer's label.
    void ShowCountdown();
    // The hourly offer is open now (its button can be pressed).
    bool rewardOffered() const override;

    engine::ObjectRef MainMenu;
    engine::ObjectRef LvlsPanel;
    engine::ObjectRef IcePanel;
    engine::ObjectRef DesertPanel;
    engine::ObjectRef CavePanel;
    engine::ObjectRef ForestPanel;
    engine::ObjectRef StatisticsPanel;
    engine::ObjectRef UnMutedSe;     // shown while sound effects are on
    engine::ObjectRef UnMutedMusic;  // shown while music is muted
    engine::ObjectRef MotoSelectPanel;
    engine::Ref<engine::AudioSource> Button_SE_AS;
    engine::Ref<AdvertScript> advertScript;
    engine::Ref<engine::AudioSource> MainMenuMusic;
    engine::Ref<engine::Text> ForestCompletePercantage;
    engine::Ref<engine::Text> CaveCompletePercantage;
    engine::Ref<engine::Text> IceCompletePercantage;
    engine::Ref<engine::Text> DesertCompletePercantage;
    engine::Ref<engine::Text> CurrentGold;
    engine::Ref<MotoSelect> Moto_Select;
    // Carries the offer's fill image and attention animation; its child 0 the offer's label.
    engine::Ref<engine::Button> WatchRewardButton;
    engine::Ref<engine::AnimationPlayer> RateUsButtonAnim;
    engine::ObjectRef ShareLock;

  private:
    void clickSound();
    void loadFirstLevel(const std::string& scene);
    // False (with a log line) for a scene the game does not have yet, so nothing is spent on it.
    bool loadFromMenu(const std::string& scene);
    void openWorld(const engine::ObjectRef& panel);
    void showGarage();
    void setRewardButton(bool available, float fill);
    void setRewardText(const std::string& text);
    void destroyBanner();
    bool rewardedAdLoaded() const;
    bool rewardedAdLoading() const;

    bool message_ = false;  // a message about the advert holds the offer's label
};

}  // namespace game
