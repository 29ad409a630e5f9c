#pragma once
// Slippery ice: a wheel (a circle collider) touching it gets the grip-less material, and its own
// material back when the touch ends. The wheel keeps what it was last given until then.
#include <string>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class SliperyIce : public engine::Behaviour {
    TT_COMPONENT(SliperyIce)
  public:
    void fields(engine::FieldVisitor& v) override;
    void fixedUpdate() override;
    void onCollisionStay(const engine::Collision& c) override;
    void onCollisionExit(const engine::Collision& c) override;

    std::string ZeroFriction;      // physics material of a wheel on the ice
    std::string NormailFrictipon;  // given back when the wheel leaves

  private:
    bool touchedLastStep_ = false;  // counts the steps with a wheel on this ice
};

}  // namespace game
