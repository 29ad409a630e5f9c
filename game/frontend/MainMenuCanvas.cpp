/*
 * Runs the menu scene by switching panels on button presses and keeping gold, progress, sound and
 * the advert offer in step with the store. Start puts the panels into their opening state and sets
 * up two repeating timers: CheckReward decides whether the offer is open and sets the button, and
 * ShowCountdown reads that button to choose the label. Pressing the offer stores the date and hour
 * from which the next wait is measured. The mute flags live in shared signals that update() copies
 * to the menu's audio sources, and scene loads drop the advert banner.
 */
#include "frontend/MainMenuCanvas.hpp"

#include "ads/AdvertScript.hpp"
#include "audio/Audio.hpp"
#include "audio/AudioSource.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "frontend/MenuFigures.hpp"
#include "frontend/RewardClock.hpp"
#include "fx/AnimationPlayer.hpp"
#include "garage/MotoSelect.hpp"
#include "platform/AppSettings.hpp"
#include "platform/Platform.hpp"
#include "platform/Store.hpp"
#include "state/Gold.hpp"
#include "state/LevelReached.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"
#include "state/UpgradeCode.hpp"
#include "ui/Button.hpp"
#include "ui/Image.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {

namespace {
// Skips references that are not set, so a scene may leave out a panel without each caller checking
// for it.
void show(const engine::ObjectRef& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void MainMenuCanvas::fields(engine::FieldVisitor& v) {
    v("MainMenu", MainMenu);
    v("LvlsPanel", LvlsPanel);
    v("IcePanel", IcePanel);
    v("DesertPanel", DesertPanel);
    v("CavePanel", CavePanel);
    v("ForestPanel", ForestPanel);
    v("StatisticsPanel", StatisticsPanel);
    v("UnMutedSe", UnMutedSe);
    v("UnMutedMusic", UnMutedMusic);
    v("MotoSelectPanel", MotoSelectPanel);
    v("Button_SE_AS", Button_SE_AS);
    v("advertScript", advertScript);
    v("MainMenuMusic", MainMenuMusic);
    v("ForestCompletePercantage", ForestCompletePercantage);
    v("CaveCompletePercantage", CaveCompletePercantage);
    v("IceCompletePercantage", IceCompletePercantage);
    v("DesertCompletePercantage", DesertCompletePercantage);
    v("CurrentGold", CurrentGold);
    v("Moto_Select", Moto_Select);
    v("WatchRewardButton", WatchRewardButton);
    v("RateUsButtonAnim", RateUsButtonAnim);
    v("ShareLock", ShareLock);
}

void MainMenuCanvas::operations(engine::Operations& ops) {
    ops("Play", [this] { Play(); });
    ops("LearnToPlay", [this] { LearnToPlay(); });
    ops("LoadF0", [this] { LoadF0(); });
    ops("LoadC0", [this] { LoadC0(); });
    ops("LoadI0", [this] { LoadI0(); });
    ops("LoadD0", [this] { LoadD0(); });
    ops("OpenMotoSelectPanel", [this] { OpenMotoSelectPanel(); });
    ops("BackToMainMEnu", [this] { BackToMainMEnu(); });
    ops("BackToLVLPanel", [this] { BackToLVLPanel(); });
    ops("OpenForestPanel", [this] { OpenForestPanel(); });
    ops("OpenCavePanel", [this] { OpenCavePanel(); });
    ops("OpenIcePanel", [this] { OpenIcePanel(); });
    ops("OpenDesertPanel", [this] { OpenDesertPanel(); });
    ops("BackToLunchMenu", [this] { BackToLunchMenu(); });
    ops("Statistics", [this] { Statistics(); });
    ops("SE", [this] { SE(); });
    ops("Music", [this] { Music(); });
    ops("RateUs", [this] { RateUs(); });
    ops("PrivacyPolicy", [this] { PrivacyPolicy(); });
    ops("WatchReward", [this] { WatchReward(); });
    ops("ShareGame", [this] { ShareGame(); });
    ops("Gold", [this] { Gold(); });
    ops("PercantageBar", [this] { PercantageBar(); });
    ops("CheckReward", [this] { CheckReward(); });
    ops("ChangeText", [this] { ChangeText(); });
    ops("ShowCountdown", [this] { ShowCountdown(); });
}

// The garage's own start must come after the menu's first-launch set-up, so it stays hidden
// until the player opens it.
void MainMenuCanvas::awake() {
    show(MotoSelectPanel, false);
}

void MainMenuCanvas::start() {
    // Time scale and the audio pause below are global, so whatever an earlier scene left there
    // would otherwise carry into the menu.
    engine::Time::timeScale = 1;
    show(MainMenu, true);
    show(MotoSelectPanel, false);
    show(LvlsPanel, false);
    engine::Audio::setPaused(false);
    show(StatisticsPanel, false);
    for (const engine::ObjectRef* world : {&ForestPanel, &CavePanel, &DesertPanel, &IcePanel})
        show(*world, false);
    invokeRepeating("CheckReward", 0, CheckRewardInterval);
    invokeRepeating("ShowCountdown", 0, CountdownInterval);
    engine::Store* store = engine::Store::current();
    // The rating button draws attention only for a player whose LearnedToPlay flag is set and who
    // has not pressed it yet; LearnToPlay and loadFirstLevel set the first flag, RateUs the
    // second.
    if (store && RateUsButtonAnim && store->getInt(keys::LearnedToPlay) != 0 &&
        store->getInt(keys::RateUs) == 0)
        RateUsButtonAnim->play();
    PercantageBar();
    Gold();
    // Only the muted cases are applied here; with sound on, both icons keep the state the scene
    // gave them.
    if (signals::GameCanvas.Mute_SE) show(UnMutedSe, false);
    if (signals::GameCanvas.Mute_Music) show(UnMutedMusic, true);
    // The steps are uneven, so a position cannot be computed from its index: index 3 holds 0.272,
    // where an even split over ten entries would give 0.333.
    ScrollBarValue = {0, 0.071f, 0.175f, 0.272f, 0.384f, 0.507f, 0.618f, 0.741f, 0.857f, 1};
}

void MainMenuCanvas::update() {
    // Copied every frame, so a change to the shared flags takes effect no matter which code made
    // it.
    if (Button_SE_AS) Button_SE_AS->setMute(signals::GameCanvas.Mute_SE);
    if (MainMenuMusic) MainMenuMusic->setMute(signals::GameCanvas.Mute_Music);
}

// --- Panels ---------------------------------------------------------------------------------

void MainMenuCanvas::Play() {
    clickSound();
    // The conditional produces a temporary vector that the reference keeps alive until the method
    // ends. Without a garage it is empty, and the press falls through to the test drive.
    const auto& status =
        Moto_Select ? Moto_Select->PlayButton_Status : std::vector<engine::ObjectRef>{};
    // Entry 1 being active is what marks the chosen vehicle as ready to race; the size and null
    // checks guard against a list the scene filled only in part.
    if (status.size() > 1 && status[1] && status[1]->activeSelf()) {
        show(MotoSelectPanel, false);
        show(LvlsPanel, true);
        return;
    }
    // A vehicle that is not bought yet gets a test drive.
    if (engine::Engine::current() && engine::Engine::current()->loadScene("CDemo")) destroyBanner();
}

// The panel is switched on before SetGarage refreshes it. Both ways into the garage go through
// here, so neither can show it without that refresh.
void MainMenuCanvas::showGarage() {
    show(MotoSelectPanel, true);
    if (Moto_Select) Moto_Select->SetGarage();
}

void MainMenuCanvas::OpenMotoSelectPanel() {
    clickSound();
    showGarage();
    show(MainMenu, false);
}

// Despite the name, this leaves the level panel for the garage; BackToLunchMenu is the one that
// shows MainMenu.
void MainMenuCanvas::BackToMainMEnu() {
    clickSound();
    showGarage();
    show(LvlsPanel, false);
}

void MainMenuCanvas::BackToLVLPanel() {
    clickSound();
    // Closes all four worlds rather than tracking which one is open; hiding a hidden panel does no
    // harm.
    for (const engine::ObjectRef* world : {&IcePanel, &ForestPanel, &CavePanel, &DesertPanel})
        show(*world, false);
    show(LvlsPanel, true);
}

// Hides only LvlsPanel. Another world panel that is already open would stay open, so worlds are
// meant to be entered from the level panel.
void MainMenuCanvas::openWorld(const engine::ObjectRef& panel) {
    clickSound();
    show(LvlsPanel, false);
    show(panel, true);
}

void MainMenuCanvas::BackToLunchMenu() {
    clickSound();
    show(MotoSelectPanel, false);
    show(MainMenu, true);
}

void MainMenuCanvas::Statistics() {
    clickSound();
    if (StatisticsPanel) StatisticsPanel->setActive(!StatisticsPanel->activeSelf());
}

// --- Scenes ---------------------------------------------------------------------------------

bool MainMenuCanvas::loadFromMenu(const std::string& sceneName) {
    engine::Content* content = scene().content();
    // Without a content source the name cannot be checked, and the load is simply tried.
    if (content && !content->isKnownScene(sceneName)) {
        engine::debugLog("MainMenuCanvas: the scene " + sceneName + " is not part of the game yet");
        return false;
    }
    // Dropped only after the scene is known to exist, so a refused load leaves the banner in
    // place.
    destroyBanner();
    return engine::Engine::current() && engine::Engine::current()->loadScene(sceneName);
}

void MainMenuCanvas::LearnToPlay() {
    clickSound();
    engine::Store* store = engine::Store::current();
    engine::Content* content = scene().content();
    // The flag is stored before the load, so the scene's existence is checked here first;
    // otherwise a missing tutorial would still count as learned.
    bool exists = !content || content->isKnownScene("LearnToPlay");
    if (exists && store && store->getInt(keys::LearnedToPlay) == 0)
        store->setInt(keys::LearnedToPlay, 1);
    loadFromMenu("LearnToPlay");
}

// Starting a world's first level counts as having learned to play and sets the same flag as the
// tutorial, under the same rule that the scene must exist.
void MainMenuCanvas::loadFirstLevel(const std::string& sceneName) {
    clickSound();
    engine::Content* content = scene().content();
    if (content && !content->isKnownScene(sceneName)) {
        loadFromMenu(sceneName);  // says why nothing happens
        return;
    }
    engine::Store* store = engine::Store::current();
    if (store && store->getInt(keys::LearnedToPlay) == 0) store->setInt(keys::LearnedToPlay, 1);
    loadFromMenu(sceneName);
}

// --- Sound ----------------------------------------------------------------------------------

void MainMenuCanvas::SE() {
    // Only the shared flag and the icon change here; update() passes the flag on to the button
    // sound.
    if (signals::GameCanvas.Mute_SE) {
        show(UnMutedSe, true);
        signals::GameCanvas.Mute_SE = false;
    } else {
        show(UnMutedSe, false);
        signals::GameCanvas.Mute_SE = true;
    }
}

void MainMenuCanvas::Music() {
    signals::GameCanvas.Mute_Music = !signals::GameCanvas.Mute_Music;
    show(UnMutedMusic, signals::GameCanvas.Mute_Music);
}

void MainMenuCanvas::clickSound() {
    if (Button_SE_AS) Button_SE_AS->play();
}

// --- Store pages and sharing ----------------------------------------------------------------

void MainMenuCanvas::RateUs() {
    clickSound();
    engine::platform::openAddress(engine::platform::ratingAddress());
    engine::Store* store = engine::Store::current();
    // Stored as soon as the page is requested, without waiting for a rating, so the button's
    // animation no longer plays at the next menu start.
    if (store && store->getInt(keys::RateUs) == 0) store->setInt(keys::RateUs, 1);
}

void MainMenuCanvas::PrivacyPolicy() {
    clickSound();
    engine::platform::openAddress(engine::AppSettings::get().privacyPolicyUrl);
}

void MainMenuCanvas::ShareGame() {
    if (engine::Store* store = engine::Store::current()) {
        const char* key = keys::VehicleKeys[1];
        int code = store->getInt(key);
        // Written only when sharing changes the code, so sharing again leaves the stored vehicle
        // alone. The change is stored before the share dialog is requested and does not depend on
        // its outcome.
        if (codeAfterShare(code) != code) store->setInt(key, codeAfterShare(code));
    }
    show(ShareLock, false);
    engine::platform::share(engine::untranslated("Share Via"),
                            engine::platform::storePageAddress());
}

// --- Gold and completion --------------------------------------------------------------------

void MainMenuCanvas::Gold() {
    engine::Store* store = engine::Store::current();
    if (!store) return;
    if (store->getInt(keys::FirstLaunch) == 0) {
        // A save that lost only this flag, or holds it as something unreadable, keeps its gold and
        // vehicles: only the keys that are missing are set up, so a fresh save gets all of them.
        auto missing = [store](const char* key) { return !store->findInt(key); };
        if (missing(keys::GoldCount)) store->setInt(keys::GoldCount, 0);
        if (missing(keys::VehicleKeys[0])) store->setInt(keys::VehicleKeys[0], BoughtCode);
        if (missing(keys::VehicleKeys[1])) store->setInt(keys::VehicleKeys[1], LockedCode);
        if (!store->findString(keys::Date))
            store->setString(keys::Date, engine::platform::shortDate());
        // Written last, so a set-up cut short runs again at the next call and fills in only the
        // keys still missing.
        store->setInt(keys::FirstLaunch, 1);
    }
    // Read back from the store rather than kept in a field, so callers change the stored gold
    // first and then call this to refresh the label.
    if (CurrentGold) CurrentGold->text = std::to_string(storedGold(*store));
}

void MainMenuCanvas::PercantageBar() {
    engine::Store* store = engine::Store::current();
    if (!store) return;
    // Pairs a world's letter with a reference to the menu's own label field; copying the pair in
    // the loop still points at that field.
    struct World {
        char letter;
        const engine::Ref<engine::Text>& label;
    };
    for (World w : {World{'F', ForestCompletePercantage}, World{'C', CaveCompletePercantage},
                    World{'I', IceCompletePercantage}, World{'D', DesertCompletePercantage}}) {
        int reached = levelReached(*store, w.letter);
        if (!w.label) continue;
        w.label->text = completionText(w.letter, reached);
        // The bar is the image on the label's parent, so moving a label to another parent in the
        // scene detaches it from its bar.
        engine::SceneObject* holder = w.label->object().parent();
        if (auto* bar = holder ? holder->get<engine::Image>() : nullptr)
            bar->fillAmount = completionFill(w.letter, reached);
    }
}

// --- The rewarded-advert offer --------------------------------------------------------------

bool MainMenuCanvas::rewardedAdLoaded() const {
    return advertScript && advertScript->rewardedAd && advertScript->rewardedAd->isLoaded();
}

bool MainMenuCanvas::rewardedAdLoading() const {
    return advertScript && advertScript->rewardedAd && advertScript->rewardedAd->isLoading();
}

bool MainMenuCanvas::rewardOffered() const {
    return WatchRewardButton && WatchRewardButton->interactable;
}

void MainMenuCanvas::destroyBanner() {
    if (advertScript) advertScript->Destroy_Baner();
}

// Sets the button's whole state together: whether it can be pressed, its animation and its fill.
// It is called again every five seconds, so it has to be harmless to repeat.
void MainMenuCanvas::setRewardButton(bool available, float fill) {
    if (!WatchRewardButton) return;
    WatchRewardButton->interactable = available;
    if (auto* anim = WatchRewardButton->object().get<engine::AnimationPlayer>()) {
        // The isPlaying check keeps the repeated calls from restarting an animation that is
        // already running.
        if (available && !anim->isPlaying()) anim->play();
        if (!available) {
            anim->stop();
            anim->sample(0);  // back to its resting size
        }
    }
    if (auto* image = WatchRewardButton->object().get<engine::Image>()) image->fillAmount = fill;
}

void MainMenuCanvas::setRewardText(const std::string& text) {
    engine::SceneObject* first = WatchRewardButton ? WatchRewardButton->object().child(0) : nullptr;
    if (auto* label = first ? first->get<engine::Text>() : nullptr) label->text = text;
}

void MainMenuCanvas::CheckReward() {
    engine::Store* store = engine::Store::current();
    if (store) {
        // The state is worked out from the stored date and hour against the current ones, so the
        // wait goes on while the game is closed.
        RewardState s = rewardState(store->getString(keys::Date), store->getFloat(keys::Hours),
                                    engine::platform::shortDate(), engine::platform::hoursOfDay());
        setRewardButton(s.available, s.fill);
    }
    // Runs on every check, so an advert that failed to load is requested again within five
    // seconds, even while the offer is still locked.
    if (advertScript && !rewardedAdLoaded()) advertScript->CreateAndLoadRewardedAd();
}

void MainMenuCanvas::WatchReward() {
    engine::Store* store = engine::Store::current();
    // The new wait is stored and the button closed before the advert is shown, so a second press
    // cannot claim the same offer.
    if (rewardedAdLoaded() && store) {
        store->setString(keys::Date, engine::platform::shortDate());
        store->setFloat(keys::Hours, engine::platform::hoursOfDay());
        setRewardButton(false, 1);
        advertScript->ShowRewardedAd();
        if (auto* image =
                WatchRewardButton ? WatchRewardButton->object().get<engine::Image>() : nullptr)
            image->fillAmount = 0;
        // Granted as the advert shows, not on a completed view.
        addGold(*store, RewardGold);
        // Refreshes the balance label after the stored amount has changed.
        Gold();
    } else {
        // An advert on its way is not a missing connection.
        setRewardText(rewardedAdLoading() ? LoadingText : NoAdvertText);
        // Without this flag the one-second countdown would overwrite the message almost at once;
        // ChangeText clears it after five seconds.
        message_ = true;
        invoke("ChangeText", 5);
    }
    // Reached from both branches: it prepares the next advert after one was shown and tries again
    // after a miss.
    if (advertScript) advertScript->CreateAndLoadRewardedAd();
}

void MainMenuCanvas::ChangeText() {
    // Cleared first, because ShowCountdown returns early while a message is held. The offer text
    // set in between is what remains if there is no store.
    message_ = false;
    setRewardText(OfferText);
    ShowCountdown();
}

void MainMenuCanvas::ShowCountdown() {
    engine::Store* store = engine::Store::current();
    if (!store || message_) return;
    // Worked out afresh each second, while the button changes only on the five-second check. If
    // the wait ends one second after a check, the label holds at its last second for about four
    // more.
    const RewardState s =
        rewardState(store->getString(keys::Date), store->getFloat(keys::Hours),
                    engine::platform::shortDate(), engine::platform::hoursOfDay());
    // The label follows the button, which the five-second check opens: until then the
    // countdown holds at its last second.
    setRewardText(rewardOffered() ? OfferText : countdownText(s.available ? 1 : s.fill));
}

}  // namespace game
