#pragma once
// The test-drive level's in-level menu: the level menu without advert pacing or audio pause, with
// its own lose panel and its own mute buttons.
#include "core/Registry.hpp"
#include "level/InLevelMenu.hpp"

namespace game {

class DemoGameCanvas : public InLevelMenu {
    TT_COMPONENT(DemoGameCanvas)
  public:
    // The test-drive level's own mute buttons; no sound source obeys them.
    static inline bool Mute_SE = false;
    static inline bool Mute_Music = false;

    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    engine::ObjectRef LosePanel;

  protected:
    bool& muteSEFlag() override { return Mute_SE; }
    bool& muteMusicFlag() override { return Mute_Music; }
    bool pausesAudio() const override { return false; }
    bool raisesCounters() const override { return false; }
};

}  // namespace game
