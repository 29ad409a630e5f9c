#pragma once
// What the two in-level menus (GameCanvas in the levels, DemoGameCanvas in the test drive) share:
// the pause panel, restart and main-menu actions, the two mute toggles and the statistics of play
// time and attempts.
#include <string>

#include "core/Component.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class InLevelMenu : public engine::Behaviour {
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationFocus(bool focused) override;

    // Button actions.
    void Pause();
    void ResumeGame();
    void RestartLevel();
    void LoadMainMenu();
    void MuteOrUnmuteSE();
    void MuteOrUnmuteMusic();

    // The run ends: its minutes and one attempt go into the statistics, once however it is left
    // (restart, main menu, or the next level after a win).
    void countRun();

    std::string currentScene;
    engine::ObjectRef PausePanel;
    engine::ObjectRef MuteMusic;  // shown while music is muted
    engine::ObjectRef MuteSE;     // shown while sound effects are on
    float TimeSpent = 0;          // minutes since the scene was loaded
    engine::Ref<engine::AudioSource> Button_SE_AS;

  protected:
    // The mute state the toggles write and the indicators show.
    virtual bool& muteSEFlag() = 0;
    virtual bool& muteMusicFlag() = 0;
    // Whether pausing also pauses all audio.
    virtual bool pausesAudio() const = 0;
    // Whether leaving an unfinished run raises the advert pacing counters.
    virtual bool raisesCounters() const = 0;

    void setAudioPaused(bool paused);

  private:
    void playClick();
    void setPaused(bool paused);
    // Adds the minutes played since the last flush, so that no minute is counted twice.
    void flushMinutes();
    void leave(const std::string& sceneName);

    float flushedMinutes_ = 0;
    bool runCounted_ = false;
};

}  // namespace game
