#pragma once
// The garage's cards are UI, but their display vehicles are physics bodies in the world. On the
// object whose children are the cards (the scroller's content), this keeps every card's world
// placement under the card's rectangle on the screen, so a card's display vehicle, its floor and
// its exhaust scroll with the card; moved bodies keep their velocity. A SpriteRenderer on a card
// is its backdrop in the world (drawn behind the vehicle, which the UI would cover) and is sized
// to the card. Scene fields: none.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class GarageStage : public engine::Behaviour {
    TT_COMPONENT(GarageStage)
  public:
    void start() override;
    void lateUpdate() override;

  private:
    void place();
};

}  // namespace game
