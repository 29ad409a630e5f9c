#pragma once
// Offers a restart when the vehicle is stuck: while the run is not decided, a vehicle that has
// made no headway for StuckSeconds of game time (trapped in a pit, on its roof with the driver's
// head clear of the ground, wedged) brings up the Prompt, a one-tap restart button. Headway is
// the vehicle getting ProgressStep further along +x than it has been; any headway hides the
// prompt again. The crash and time-out rules are untouched: the prompt only offers, and the end
// of the run takes it away.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace game {

class StuckWatch : public engine::Behaviour {
    TT_COMPONENT(StuckWatch)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Whether the prompt has shown in this scene's run (the report's run.stuckPrompt).
    static inline bool PromptShown = false;

    engine::ObjectRef Prompt;
    float StuckSeconds = 4;
    float ProgressStep = 1;

    // Takes in where the vehicle is after `dt` seconds; true while it counts as stuck.
    bool observe(float x, float dt);

  private:
    void showPrompt(bool shown);
    bool moved_ = false;  // the vehicle has left its start: a vehicle not yet driven is not stuck
    float startX_ = 0;
    float bestX_ = 0;
    float stillFor_ = 0;
    bool begun_ = false;
};

}  // namespace game
