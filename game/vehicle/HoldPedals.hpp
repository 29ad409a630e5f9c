#pragma once
// The developer option "--hold PEDALS" ("gas", "reverse", "gas,reverse"): the pedals are held from
// the first frame, so a headless run can drive. Until the on-screen pedals exist the held pedals
// write their flags before every frame and after every physics step.
#include <string>

#include "core/System.hpp"

namespace game {

struct HeldPedals {
    bool gas = false;
    bool reverse = false;
};

// False for anything but a comma-separated list of "gas" and "reverse".
bool parseHeldPedals(const std::string& text, HeldPedals& out);

class HoldPedals : public engine::System {
  public:
    explicit HoldPedals(HeldPedals held) : held_(held) {}
    void beginFrame(engine::Scene&) override { hold(); }
    void physicsStep(engine::Scene&, float) override { hold(); }

  private:
    void hold() const;
    HeldPedals held_;
};

// Declares the option to the application.
void addHoldPedalsOption();

}  // namespace game
