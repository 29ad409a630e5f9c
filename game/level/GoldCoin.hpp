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

    // What picks up what lies on the track (coins, fuel cans): the vehicle's body (8), wheels (9)
    // and other body parts (11); the driver does not.
    static bool picksUp(const engine::Collision& c);
    // Takes a picked-up `item` off the track, leaving `sound` to play where it was.
    static void takeAway(engine::Behaviour& item, const engine::TemplateRef& sound);

    int GoldAmount = 0;
    engine::TemplateRef CoinSound;  // a short-lived object that plays the pick-up sound
    bool Once = false;
};

}  // namespace game
