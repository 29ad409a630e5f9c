#pragma once
// Contact flag of the front wheel, and its brake against the reverse pedal: a front wheel rolling
// forwards while reverse is held stops spinning.
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace engine {
class RigidBody;
}

namespace game {

class FrontWheel : public engine::Behaviour {
    TT_COMPONENT(FrontWheel)
  public:
    // Touching "Ground". Cleared at start and when such a contact ends.
    static inline bool& FWIsCollided = signals::FrontWheel.FWIsCollided;

    void start() override;
    void fixedUpdate() override;
    // Only "Ground" counts for the front wheel: no loose ground objects, no fluids.
    void onCollisionStay(const engine::Collision& c) override;
    void onCollisionExit(const engine::Collision& c) override;

    engine::Ref<engine::RigidBody> rb;  // the wheel's own body
};

}  // namespace game
