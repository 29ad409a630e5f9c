#pragma once
// The flips display.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {
class Text;
}

namespace game {

class FlipsLogic : public engine::Behaviour {
    TT_COMPONENT(FlipsLogic)
  public:
    // Flips of this run. Cleared at the display's start.
    static inline int ForntFlipsCount = 0;
    static inline int BackFlipsCount = 0;

    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;

    engine::Ref<engine::Text> FrontFlipText;
    engine::Ref<engine::Text> BackFlipesText;
};

}  // namespace game
