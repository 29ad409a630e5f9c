/*
 * Runs a level from its countdown to its end panel. Each frame update refreshes the clock and
 * turns an expired one into a loss, while onTriggerEnter settles a win: it pays the gold, opens
 * the next level and starts the repeating GoldEffect count-up. WIN and lose::Lose are shared with
 * other scripts and freeze the clock once either is set, so the payout and the bonus shown later
 * use the same remaining time. The flag once keeps the loss sequence from running twice or after a
 * win.
 */
#include "level/WinFlag.hpp"

#include <algorithm>
#include <optional>

#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "fx/AnimationPlayer.hpp"
#include "level/GameCanvas.hpp"
#include "level/InLevelMenu.hpp"
#include "level/LevelName.hpp"
#include "level/MainCamera.hpp"
#include "level/lose.hpp"
#include "physics/Collision.hpp"
#include "physics/RigidBody.hpp"
#include "platform/Platform.hpp"
#include "platform/PlayerSettings.hpp"
#include "platform/Store.hpp"
#include "state/Gold.hpp"
#include "state/LevelReached.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"
#include "ui/Button.hpp"
#include "ui/Language.hpp"
#include "ui/Text.hpp"

namespace game {

namespace {

// Every frame's count-up step: a repeat interval shorter than any frame.
constexpr float CountUpInterval = 0.00005f;

engine::Store* store() {
    return engine::Store::current();
}

// A missing store or an empty key reads as 0, so levels without a progress key need no special
// case in callers.
int storedInt(const std::string& key) {
    return store() && !key.empty() ? store()->getInt(key) : 0;
}

void setText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

void muteSource(engine::AudioSource* s, bool mute) {
    if (s) s->setMute(mute);
}

bool playing(engine::AudioSource* s) {
    return s && s->isPlaying();
}

// Lets callers ask for a sound on every frame without starting it over each time.
void playUnlessPlaying(engine::AudioSource* s) {
    if (s && !s->isPlaying()) s->play();
}

}  // namespace

void WinFlag::fields(engine::FieldVisitor& v) {
    v("WinORLosePanel", WinORLosePanel);
    v("Tick", Tick);
    v("TimeText", TimeText);
    v("MissionStatusText", MissionStatusText);
    v("Status", Status);
    v("GoldCollectedText", GoldCollectedText);
    v("TimeAlowed", TimeAlowed);
    v("NextButton", NextButton);
    v("BonusGold", BonusGold);
    v("CountingGold", CountingGold);
    v("CountDownAnim", CountDownAnim);
    v("once", once);
    v("LvlReached", LvlReached);
    v("InstanceGold", InstanceGold);
}

void WinFlag::operations(engine::Operations& ops) {
    ops("GoldEffect", [this] { GoldEffect(); });
    ops("enableLosePanel", [this] { enableLosePanel(); });
    ops("NextLevel", [this] { NextLevel(); });
}

// --- Level start ------------------------------------------------------------------------------

void WinFlag::start() {
    current_ = this;
    currentScene = scene().name();
    CheckLVLMode();
    if (WinORLosePanel) {
        WinORLosePanel->setActive(false);
        Win_AS = WinORLosePanel->get<engine::AudioSource>();
    }
    Lose_AS = object().get<engine::AudioSource>();
    if (TimeText) TImeTick = TimeText->object().get<engine::AudioSource>();
    if (Tick) Tick->setActive(false);
    // WIN outlives the scene, so a win in the level before would otherwise stop this level's clock
    // from the first frame.
    WIN = false;
    GoldCollected = 0;
    advertScript = maincamera::advertScript(scene());
}

void WinFlag::CheckLVLMode() {
    char world = levelname::worldLetter(currentScene);
    const char* key = keys::levelReachedKey(world);
    // A scene whose letter has no progress key leaves here, with LvlReached and MaxLevel as they
    // were.
    if (!key) return;
    LvlReached = key;
    MaxLevel = lastLevel(world);
    if (levelIndex() == MaxLevel && NextButton) NextButton->object().setActive(false);
}

void WinFlag::onDestroy() {
    // Clears the pointer only if it is still this object's, so a flag that has started in the
    // meantime stays registered.
    if (current_ == this) current_ = nullptr;
}

// --- Each frame -------------------------------------------------------------------------------

void WinFlag::update() {
    setText(GoldCollectedText.get(), std::to_string(GoldCollected));
    muteSounds();
    // The clock has to be refreshed before the expiry check below, and the check before showLoss,
    // so that a time-out shows its panel in the same frame's pass.
    runClock();
    setText(TimeText.get(), engine::Language::decimal(levelname::oneDecimal(AcctualTime)));
    if (AcctualTime <= 0) {
        AcctualTime = 0;
        lose::Lose = true;
    }
    if (lose::Lose && !once) showLoss();
}

// Repeated every frame, so a change of the mute setting takes hold while the level runs.
void WinFlag::muteSounds() {
    for (const auto& s : {Win_AS, Lose_AS, TImeTick, BonusGold, CountingGold})
        muteSource(s.get(), GameCanvas::Mute_SE);
}

void WinFlag::runClock() {
    // Returning here leaves AcctualTime at its last value, which payOut and GoldEffect rely on.
    if (lose::Lose || WIN) {
        bool animating = CountDownAnim && CountDownAnim->isPlaying();
        if (animating || playing(TImeTick.get())) {
            if (CountDownAnim) CountDownAnim->stop();
            if (TImeTick) TImeTick->stop();
        }
        return;
    }
    // Time is kept in minutes: with TimeAlowed 2, 30 seconds of play leave 1.5. The warning covers
    // the last fifth, here from 0.4 left, which is 96 seconds in.
    AcctualTime = TimeAlowed - static_cast<float>(engine::Time::timeSinceLevelLoad) / 60.0f;
    if (AcctualTime <= TimeAlowed * 0.2f) {
        if (CountDownAnim && !CountDownAnim->isPlaying()) CountDownAnim->play();
        playUnlessPlaying(TImeTick.get());
    }
}

void WinFlag::showLoss() {
    maincamera::switchOffFollow(scene());
    WIN = false;
    if (Lose_AS) Lose_AS->play();
    setText(MissionStatusText.get(), "Mission Failed");
    // update has set an expired clock to 0 by now, so time left over means the loss came from
    // something other than the clock.
    if (AcctualTime <= 0) {
        setText(Status.get(), "TIMES UP");
        if (TImeTick) TImeTick->stop();
    } else {
        setText(Status.get(), "Driver Down");
        if (engine::PlayerSettings::current().vibration) engine::platform::vibrate(CrashBuzzMs);
    }
    // The panel waits one second, and the call goes by the name registered in operations, so both
    // spellings must match.
    invoke("enableLosePanel", 1);
    int i = levelIndex();
    int r = reached();
    // On the newest opened level a loss keeps the next one shut; on an earlier level the next is
    // already open. An index above the reached one leaves the button as it is.
    if (r == i) setNextButton(false);
    if (i < r) setNextButton(true);
    once = true;
}

void WinFlag::enableLosePanel() {
    if (WinORLosePanel) WinORLosePanel->setActive(true);
    panelFinished_ = true;
}

// --- The finish -------------------------------------------------------------------------------

void WinFlag::onTriggerEnter(const engine::Collision& c) {
    // Several parts of the vehicle can enter the trigger one after another; WIN, set at the end of
    // this method, lets just the first one pay.
    if (WIN || lose::Lose) return;
    once = true;
    if (engine::SceneObject* body = scene().findWithTag("VehicleBody"))
        if (auto* rb = body->get<engine::RigidBody>()) rb->setKinematic(false);
    maincamera::switchOffFollow(scene());

    int i = levelIndex();
    {
        // The payout and the opening of the next level land together or not at all.
        std::optional<engine::Store::Transaction> both;
        if (store()) both.emplace(*store());
        payOut(i);
        // Only the newest opened level moves progress on: with 3 reached, finishing index 3 stores
        // 4, while finishing index 2 again changes nothing. The world's last level has no
        // successor to open.
        if (!LvlReached.empty() && store() && reached() == i && i != MaxLevel)
            store()->setInt(LvlReached, i + 1);
        if (both) both->commit();
    }
    // Reads the progress again after the commit, so a level opened just now enables the button.
    if (i < reached()) setNextButton(true);

    if (c.other && c.other->parent())
        if (auto* rb = c.other->parent()->get<engine::RigidBody>()) rb->setLinearDrag(2);
    if (Tick) Tick->setActive(true);
    invokeRepeating("GoldEffect", 0, CountUpInterval);
    setText(MissionStatusText.get(), "Mission Completed");
    if (WinORLosePanel) WinORLosePanel->setActive(true);
    if (Win_AS) Win_AS->play();
    WIN = true;
    lose::Lose = false;
}

void WinFlag::payOut(int i) {
    if (!store()) return;
    // The tutorial pays only the first time it is finished.
    if (currentScene == "LearnToPlay") {
        if (store()->getInt(keys::LearnedToPlay) != 0) return;
        store()->setInt(keys::LearnedToPlay, 1);
    }
    // Index 3 with half a minute left gives 330 + 50 = 380 on top of the collected gold. A
    // negative index counts as 0, so it cannot lower the payout.
    const long long bonus = std::max(i, 0) * 110LL + truncatedGold(AcctualTime * 100);
    addGold(*store(), static_cast<long long>(GoldCollected) + bonus);
}

// Called repeatedly until it cancels itself. With 20 collected and a count from 0, the calls show
// 8, 16 and 24; the fourth sets the count back to exactly 20 and adds the bonus line. The gold was
// already stored by payOut, so this is display only.
void WinFlag::GoldEffect() {
    if (InstanceGold < GoldCollected) {
        InstanceGold = clampGold(InstanceGold + 8LL);
        setText(Status.get(), engine::trf("Gold Collected: %d", std::to_string(InstanceGold)));
        playUnlessPlaying(CountingGold.get());
        return;
    }
    InstanceGold = GoldCollected;
    // Works the bonus out anew instead of taking it from payOut, so a change to either formula has
    // to be made in both.
    const int bonus = truncatedGold(std::max(levelIndex(), 0) * 110 + AcctualTime * 100);
    setText(Status.get(), engine::trf("Gold Collected: %d", std::to_string(InstanceGold)) +
                              "\n+\n" + engine::trf("Time Bonus: %d", std::to_string(bonus)));
    playUnlessPlaying(BonusGold.get());
    if (CountingGold) CountingGold->stop();

    signals::MainMenuCanvas.looseCounter += 1;
    signals::MainMenuCanvas.RateUsCounter += 1;
    // The fifth count triggers the request and starts over from 0; the rating panel below comes at
    // the eighth, and only while its stored key is 0.
    if (signals::MainMenuCanvas.looseCounter > 4) {
        if (advertScript) advertScript->invoke("ShowInterstitial", 1);
        signals::MainMenuCanvas.looseCounter = 0;
    }
    if (storedInt(keys::RateUs) == 0 && signals::MainMenuCanvas.RateUsCounter > 7) {
        if (advertScript) advertScript->ShowRateUsPanel();
        signals::MainMenuCanvas.RateUsCounter = 0;
    }
    // Ends the repetition, so the two counters above rise once per win and not on every frame.
    cancelInvoke();
    panelFinished_ = true;
}

// A won run left this way counts in the statistics as one left by restart or the main menu does.
void WinFlag::NextLevel() {
    char world = levelname::worldLetter(currentScene);
    int n = 0;
    // The next scene's name is the world letter plus the number raised by one, so letter W and
    // number 4 load W5. Nothing here checks for the last level; CheckLVLMode hides the button
    // there.
    if (!keys::levelReachedKey(world) || !levelname::levelNumber(currentScene, n)) return;
    engine::SceneObject* canvas = scene().findWithTag("GameCanvas");
    if (auto* menu = canvas ? canvas->get<InLevelMenu>() : nullptr) menu->countRun();
    engine::Engine::current()->loadScene(std::string(1, world) + std::to_string(n + 1));
}

// --- Helpers ----------------------------------------------------------------------------------

void WinFlag::setNextButton(bool interactable) {
    if (NextButton) NextButton->interactable = interactable;
}

int WinFlag::levelIndex() const {
    return levelname::levelIndex(currentScene);
}

int WinFlag::reached() const {
    // A stored value beyond the world's last level counts as that level. The inner max keeps the
    // upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(storedInt(LvlReached), 0, std::max(MaxLevel, 0));
}

}  // namespace game
