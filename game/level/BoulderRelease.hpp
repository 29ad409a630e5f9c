#pragma once
// A line across the track that sets a waiting boulder rolling: the boulder stands still (a
// kinematic body) until a part of the vehicle enters this trigger, then it becomes a loose body
// rolling at RollSpeed towards -x, down at the vehicle. Once only.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class RigidBody;
}

namespace game {

class BoulderRelease : public engine::Behaviour {
    TT_COMPONENT(BoulderRelease)
  public:
    void fields(engine::FieldVisitor& v) override;
    void onTriggerEnter(const engine::Collision& c) override;

    engine::Ref<engine::RigidBody> Boulder;
    float RollSpeed = 8;  // units/s towards -x when let go
    bool Released = false;
};

}  // namespace game
