#pragma once
// The test-drive level's in-level menu: the level menu without advert pacing or audio pause, with
// its own lose panel. Its mute buttons drive the shared mute flags, which every sound obeys.
#include "core/Registry.hpp"
#include "level/GameCanvas.hpp"
#include "level/InLevelMenu.hpp"
#include "state/RaceSignals.hpp"

namespace game {

class DemoGameCanvas : public InLevelMenu {
    TT_COMPONENT(DemoGameCanvas)
  public:
    // The state of the test-drive level's mute buttons: the shared flags, as of the last frame.
    static inline bool& Mute_SE = signals::DemoGameCanvas.Mute_SE;
    static inline bool& Mute_Music = signals::DemoGameCanvas.Mute_Music;

    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    engine::ObjectRef LosePanel;

  protected:
    bool& muteSEFlag() override { return GameCanvas::Mute_SE; }
    bool& muteMusicFlag() override { return GameCanvas::Mute_Music; }
    bool pausesAudio() const override { return false; }
    bool raisesCounters() const override { return false; }
};

}  // namespace game
