#pragma once
// The tutorial's flip sensor: counts flips like the level's, and at the first counted flip of the
// scene freezes the game behind the flip lesson panel until the player confirms it
// (LearnToPlay_Lesson::LearnRoation_GotIt).
#include "core/Registry.hpp"
#include "level/FlipsEffect.hpp"

namespace game {

class LearnFlip : public FlipsEffect {
    TT_COMPONENT(LearnFlip)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;

    int Counter = 0;  // 1 once the lesson has been shown
    engine::ObjectRef UJustMadeAFlip;
    engine::ObjectRef Blocker;

  protected:
    void flipCounting() override;
};

}  // namespace game
