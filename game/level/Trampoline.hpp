#pragma once
// A trampoline: what lands on it while it shows its resting picture is thrown upwards (the whole
// vehicle when a wheel or body part lands), and it shows its compressed picture for half a second
// before it can throw again.
#include <string>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class AudioSource;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Trampoline : public engine::Behaviour {
    TT_COMPONENT(Trampoline)
  public:
    static constexpr float RearmSeconds = 0.5f;

    void fields(engine::FieldVisitor& v) override;
    void operations(engine::Operations& ops) override;
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& c) override;
    // Shows the resting picture again, which arms the trampoline.
    void ReturnToNormal();

    bool armed() const;

    std::string trampoline;          // resting picture
    std::string TrigeredTrampoline;  // compressed picture
    int FroceFactor = 0;             // upward force of a throw, for one step
    engine::Ref<engine::SpriteRenderer> SR;
    engine::Ref<engine::AudioSource> AS;
};

}  // namespace game
