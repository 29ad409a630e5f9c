#pragma once
// A countdown label. It counts by the physics step length per frame, so its pace follows the
// frame rate, and it keeps going below zero; nothing reads it.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Text;
}

namespace game {

class ForestGameLogic : public engine::Behaviour {
    TT_COMPONENT(ForestGameLogic)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    float Timer = 0;
    engine::Ref<engine::Text> TimerText;
};

}  // namespace game
