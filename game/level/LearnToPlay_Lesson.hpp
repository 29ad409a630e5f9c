#pragma once
// The tutorial's lesson script. In the tutorial scene it holds the vehicle still behind a lesson
// panel until the player confirms it, plays the tutorial music and hides the jump and boost hint
// arrows once those pedals have been used. In the main menu it sits on the tutorial entry and
// plays that entry's attention animation until the player has started the tutorial or a first
// level once.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class JumpPedal;

class LearnToPlay_Lesson : public engine::Behaviour {
    TT_COMPONENT(LearnToPlay_Lesson)
  public:
    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;

    // Button action of the lesson panels: the vehicle goes, the game runs again.
    void LearnRoation_GotIt();
    // Wheel dust at the back wheel, as the level manager makes it; no code calls it.
    void CheckTerain();

    std::string CurrentScene;  // the active scene at start
    engine::ObjectRef LearnRoationPanel;
    engine::ObjectRef Blocker;  // shown while a lesson panel is up
    engine::ObjectRef LearnFlip;
    engine::ObjectRef JumperArrow;
    engine::ObjectRef BoostArrow;
    engine::Ref<engine::AudioSource> AS;
    engine::TemplateRef ForestDust;
    engine::Ref<JumpPedal> jumpPedal;

  private:
    void setVehicleKinematic(bool kinematic, bool withDriver);
};

}  // namespace game
