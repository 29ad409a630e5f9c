#pragma once
// A frame that sits on the selected vehicle's card and glows gently, so the player sees which
// vehicle the bars and the play control are about. On a UI object beside the garage's cards;
// the card of vehicle index k is its parent's child k. Scene fields: "margin" (canvas units the
// frame reaches past the card, = 14), "pulse" (glow cycles per second, = 0.8).
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class CardHighlight : public engine::Behaviour {
    TT_COMPONENT(CardHighlight)
  public:
    void fields(engine::FieldVisitor& v) override;
    void lateUpdate() override;

    float margin = 14;
    float pulse = 0.8f;
};

}  // namespace game
