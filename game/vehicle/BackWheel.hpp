#pragma once
// Contact flags of the back wheel, and its brake against the gas pedal: a back wheel rolling
// backwards while gas is held stops spinning, so the vehicle does not slide down a slope with its
// wheel turning the wrong way.
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "state/RaceSignals.hpp"

namespace engine {
class RigidBody;
}

namespace game {

class BackWheel : public engine::Behaviour {
    TT_COMPONENT(BackWheel)
  public:
    // Touching "Ground". Cleared at start and when such a contact ends; set while one persists.
    static inline bool& BWIsCollided = signals::BackWheel.BWIsCollided;
    // NOT touching "GroundStuff". Set at start and when such a contact ends.
    static inline bool& GroundPS = signals::BackWheel.GroundPS;
    // Inside a layer-4 (water or mud) trigger. Cleared at start and on leaving one.
    static inline bool& FluidsCollided = signals::BackWheel.FluidsCollided;

    void start() override;
    void fixedUpdate() override;
    // Flags follow the touches step by step; a touch beginning changes nothing until it is
    // reported to persist.
    void onCollisionStay(const engine::Collision& c) override;
    void onCollisionExit(const engine::Collision& c) override;
    void onTriggerStay(const engine::Collision& c) override;
    void onTriggerExit(const engine::Collision& c) override;

    engine::Ref<engine::RigidBody> rb;  // the wheel's own body
};

}  // namespace game
