#pragma once
// The back wheel's spray: strongest when the wheel pulls away slowly on plain ground with gas or
// reverse held, thrown backwards for gas and forwards for reverse.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class ParticleEffect;
class RigidBody;
}  // namespace engine

namespace game {

class GroundMudPS : public engine::Behaviour {
    TT_COMPONENT(GroundMudPS)
  public:
    // Below this horizontal speed the wheel sprays, more the slower it goes.
    static constexpr float SpraySpeed = 20;
    static constexpr float RatePerSpeed = 5;
    // The spray's direction on screen: up at 50 degrees, backwards for gas, forwards for reverse
    // (turned from the emitter's +y).
    static constexpr float GasRotation = 40;
    static constexpr float ReverseRotation = -40;

    void start() override;
    void update() override;

    engine::Ref<engine::ParticleEffect> GroundDustps;
    engine::Ref<engine::RigidBody> BackWheelRb;
};

}  // namespace game
