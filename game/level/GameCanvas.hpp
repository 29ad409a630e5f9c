#pragma once
// The in-level menu.
#include "core/Registry.hpp"
#include "level/InLevelMenu.hpp"
#include "state/RaceSignals.hpp"

namespace game {

class GameCanvas : public InLevelMenu {
    TT_COMPONENT(GameCanvas)
  public:
    // Sound effects / music muted in every scene for the whole program run; never saved.
    static inline bool& Mute_SE = signals::GameCanvas.Mute_SE;
    static inline bool& Mute_Music = signals::GameCanvas.Mute_Music;

    void start() override;

  protected:
    bool& muteSEFlag() override { return Mute_SE; }
    bool& muteMusicFlag() override { return Mute_Music; }
    bool pausesAudio() const override { return true; }
    bool raisesCounters() const override { return true; }
};

}  // namespace game
