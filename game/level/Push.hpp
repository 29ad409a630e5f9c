#pragma once
// A pusher: a trigger zone that shoves the body of whatever enters it sideways, along the x of its
// own right-pointing axis. Each entering collider shoves again, so a vehicle whose parts enter one
// after the other is shoved once per part.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class Push : public engine::Behaviour {
    TT_COMPONENT(Push)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(const engine::Collision& c) override;

    int PushFactor = 0;  // strength of the shove, for one step
    engine::Ref<engine::AudioSource> AS;
};

}  // namespace game
