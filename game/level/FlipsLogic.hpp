#pragma once
// The flips display.
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace engine {
class Text;
}

namespace game {

class FlipsLogic : public engine::Behaviour {
    TT_COMPONENT(FlipsLogic)
  public:
    // Flips of this run. Cleared at the display's start.
    static inline int& ForntFlipsCount = signals::FlipsLogic.ForntFlipsCount;
    static inline int& BackFlipsCount = signals::FlipsLogic.BackFlipsCount;

    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    engine::Ref<engine::Text> FrontFlipText;
    engine::Ref<engine::Text> BackFlipesText;
};

}  // namespace game
