#pragma once
// A coin on the track: the first touch by the vehicle adds its gold to the run.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class GoldCoin : public engine::Behaviour {
    TT_COMPONENT(GoldCoin)
  public:
    void fields(engine::FieldVisitor& v) override;
    void onTriggerEnter(const engine::Collision& c) override;

    int GoldAmount = 0;
    engine::TemplateRef CoinSound;  // a short-lived object that plays the pick-up sound
    bool Once = false;
};

}  // namespace game
