#pragma once
// The finish flag: clock, finish trigger, payout and the end-of-run panel.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace engine {
class AnimationPlayer;
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace game {

class AdvertScript;

class WinFlag : public engine::Behaviour {
    TT_COMPONENT(WinFlag)
  public:
    // How long a crash buzzes where the device can (and the player has not turned it off).
    static constexpr int CrashBuzzMs = 250;
    // The run is won. Cleared at the flag's start and in the frame it first handles a loss.
    static inline bool& WIN = signals::WinFlag.WIN;
    // Gold picked up in this run (coins, flips). Cleared at the flag's start.
    static inline int& GoldCollected = signals::WinFlag.GoldCollected;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;

    void start() override;
    void update() override;
    void onTriggerEnter(const engine::Collision& c) override;
    void onDestroy() override;

    // Level-reached key and last level of the scene's world; hides the next-level button in it.
    void CheckLVLMode();
    // One step of the gold count-up, once per frame after a win.
    void GoldEffect();
    void enableLosePanel();
    // Button action: the following level of the world.
    void NextLevel();

    // The finish flag of the running level, or nullptr.
    static WinFlag* current() { return current_.get(); }
    // The end-of-run panel has done its part: the count-up of a win has ended, or the panel of a
    // loss is shown.
    bool panelFinished() const { return panelFinished_; }

    engine::ObjectRef WinORLosePanel;
    engine::ObjectRef Tick;
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Text> MissionStatusText;
    engine::Ref<engine::Text> Status;
    engine::Ref<engine::Text> GoldCollectedText;
    std::string currentScene;
    float TimeAlowed = 1;   // minutes
    float AcctualTime = 0;  // minutes left
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::AudioSource> Win_AS;
    engine::Ref<engine::AudioSource> Lose_AS;
    engine::Ref<engine::AudioSource> TImeTick;
    engine::Ref<engine::AudioSource> BonusGold;
    engine::Ref<engine::AudioSource> CountingGold;
    engine::Ref<engine::AnimationPlayer> CountDownAnim;
    bool once = false;
    std::string LvlReached;
    int MaxLevel = 0;
    engine::Ref<AdvertScript> advertScript;
    int InstanceGold = 0;

  private:
    void runClock();
    void showLoss();
    void payOut(int levelIndex);
    void setNextButton(bool interactable);
    void muteSounds();
    int levelIndex() const;
    int reached() const;

    bool panelFinished_ = false;
    static inline engine::Ref<WinFlag> current_;
};

}  // namespace game
