#pragma once
// Puts its object's rigid body to sleep the moment it stops moving, so resting loose objects cost
// the physics nothing. It never wakes a sleeping body: a touch or a force does that.
#include "core/Component.hpp"
#include "core/Math.hpp"
#include "core/Registry.hpp"

namespace engine {
class RigidBody;
}

namespace game {

class Rb_Performance : public engine::Behaviour {
    TT_COMPONENT(Rb_Performance)
  public:
    // Squared distance per step below which a body counts as standing still (about 0.00001 units).
    static constexpr float StillDistanceSquared = 9.9999994e-11f;

    void start() override;
    void fixedUpdate() override;

    engine::Ref<engine::RigidBody> rb;
    engine::Vec2 LastPosition;  // the body's position at the previous physics step
};

}  // namespace game
