#pragma once
// The tutorial's lesson script. In the main menu it sits on the tutorial entry and plays that
// entry's attention animation until the player has started the tutorial or a first level once.
// Its part in the tutorial scene itself (holding the vehicle behind the lesson panels, the hint
// arrows, the music) comes with that scene.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class LearnToPlay_Lesson : public engine::Behaviour {
    TT_COMPONENT(LearnToPlay_Lesson)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;

    std::string CurrentScene;  // the active scene at start
    engine::ObjectRef LearnRoationPanel;
    engine::ObjectRef Blocker;  // shown while a lesson panel is up
    engine::ObjectRef LearnFlip;
    engine::ObjectRef JumperArrow;
    engine::ObjectRef BoostArrow;
};

}  // namespace game
