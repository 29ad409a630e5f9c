#pragma once
// A vehicle's exhaust smoke: on while a pedal is held on dry ground and the run goes on. The
// Trucktor's emitters that do not hang on a fixed joint switch themselves off for good.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class ParticleEffect;
class SceneObject;
}  // namespace engine

namespace game {

class ExhaustePs : public engine::Behaviour {
    TT_COMPONENT(ExhaustePs)
  public:
    void start() override;
    void update() override;

    engine::Ref<engine::ParticleEffect> exhaustePs;
    int em_rate = 60;            // particles per second while on; only ever drops to 0
    engine::ObjectRef Trucktor;  // the vehicle root, found at start
};

}  // namespace game
