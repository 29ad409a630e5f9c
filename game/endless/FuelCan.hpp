#pragma once
// A fuel can on the endless track: the first touch by the vehicle fills the tank by a can's
// share, and the can is gone.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class FuelCan : public engine::Behaviour {
    TT_COMPONENT(FuelCan)
  public:
    void fields(engine::FieldVisitor& v) override;
    void onTriggerEnter(const engine::Collision& c) override;

    engine::TemplateRef Sound;  // a short-lived object that plays the pick-up sound
    bool Once = false;
};

}  // namespace game
