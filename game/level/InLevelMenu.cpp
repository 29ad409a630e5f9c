/*
 * Drives pausing, leaving a level and the mute toggles from button operations. The panels hold the
 * state: the pause panel's active flag decides what Pause does next, and the mute indicators
 * decide what their toggles write to the flags a derived class supplies. Restart and main menu
 * both go through leave, which books the run's minutes and attempt before it loads the next scene.
 * Losing focus books the minutes alone.
 */
#include "level/InLevelMenu.hpp"

#include "audio/Audio.hpp"
#include "audio/AudioSource.hpp"
#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "level/GameCanvas.hpp"
#include "level/lose.hpp"
#include "platform/Store.hpp"
#include "state/Counter.hpp"
#include "state/RaceSignals.hpp"
#include "state/StoreKeys.hpp"

namespace game {

void InLevelMenu::fields(engine::FieldVisitor& v) {
    v("PausePanel", PausePanel);
    v("MuteMusic", MuteMusic);
    v("MuteSE", MuteSE);
}

void InLevelMenu::operations(engine::Operations& ops) {
    ops("Pause", [this] { Pause(); });
    ops("ResumeGame", [this] { ResumeGame(); });
    ops("RestartLevel", [this] { RestartLevel(); });
    ops("LoadMainMenu", [this] { LoadMainMenu(); });
    ops("MuteOrUnmuteSE", [this] { MuteOrUnmuteSE(); });
    ops("MuteOrUnmuteMusic", [this] { MuteOrUnmuteMusic(); });
}

// A level never starts frozen, whatever the previous scene left.
void InLevelMenu::awake() {
    engine::Time::timeScale = 1;
}

void InLevelMenu::start() {
    // Kept for RestartLevel, which loads the scene by this name.
    currentScene = scene().name();
    Button_SE_AS = object().get<engine::AudioSource>();
    if (MuteMusic) MuteMusic->setActive(muteMusicFlag());
    if (MuteSE) MuteSE->setActive(!muteSEFlag());
}

void InLevelMenu::update() {
    if (Button_SE_AS) Button_SE_AS->setMute(GameCanvas::Mute_SE);
    // Seconds to minutes: 90 seconds give 1.5.
    TimeSpent = static_cast<float>(engine::Time::timeSinceLevelLoad) / 60.0f;
}

void InLevelMenu::onApplicationFocus(bool focused) {
    if (!focused) flushMinutes();
}

// --- Pause ------------------------------------------------------------------------------------

void InLevelMenu::Pause() {
    playClick();
    // With no panel the inner test is false, so each Pause then pauses and ResumeGame is what sets
    // the time scale back.
    setPaused(!(PausePanel && PausePanel->activeSelf()));
}

void InLevelMenu::ResumeGame() {
    playClick();
    setPaused(false);
}

void InLevelMenu::setPaused(bool paused) {
    engine::Time::timeScale = paused ? 0.0f : 1.0f;
    if (PausePanel) PausePanel->setActive(paused);
    if (pausesAudio()) setAudioPaused(paused);
}

// --- Leaving ----------------------------------------------------------------------------------

void InLevelMenu::RestartLevel() {
    leave(currentScene);
}

void InLevelMenu::LoadMainMenu() {
    leave("MainMenu");
}

void InLevelMenu::leave(const std::string& sceneName) {
    playClick();
    countRun();
    // A run left with lose::Lose set raises neither counter here.
    if (raisesCounters() && !lose::Lose) {
        signals::MainMenuCanvas.looseCounter += 1;
        signals::MainMenuCanvas.RateUsCounter += 1;
    }
    engine::Engine::current()->loadScene(sceneName);
}

void InLevelMenu::countRun() {
    // The flag lasts as long as this menu, so a countRun at the end of a run followed by leave
    // still adds one attempt.
    if (runCounted_) return;
    runCounted_ = true;
    flushMinutes();
    if (engine::Store* store = engine::Store::current()) countOne(*store, keys::Attempts);
}

void InLevelMenu::flushMinutes() {
    // Just the part since the last flush is added: at 1.5 minutes with 1.0 already flushed, 0.5
    // goes to the store.
    float minutes = TimeSpent - flushedMinutes_;
    flushedMinutes_ = TimeSpent;
    if (minutes <= 0) return;
    if (engine::Store* store = engine::Store::current())
        store->setFloat(keys::TimeSpent, store->getFloat(keys::TimeSpent) + minutes);
}

// --- Sound toggles ----------------------------------------------------------------------------

void InLevelMenu::MuteOrUnmuteSE() {
    // An active MuteSE means effects are on, so its state doubles as the new mute flag: active
    // gives muted, and the indicator is then hidden.
    bool soundOn = MuteSE && MuteSE->activeSelf();
    muteSEFlag() = soundOn;
    if (MuteSE) MuteSE->setActive(!soundOn);
}

void InLevelMenu::MuteOrUnmuteMusic() {
    playClick();
    bool muted = MuteMusic && MuteMusic->activeSelf();
    muteMusicFlag() = !muted;
    if (MuteMusic) MuteMusic->setActive(!muted);
}

void InLevelMenu::playClick() {
    if (Button_SE_AS) Button_SE_AS->play();
}

void InLevelMenu::setAudioPaused(bool paused) {
    engine::Audio::setPaused(paused);
}

}  // namespace game
