#pragma once
// On a stand-alone sound effect: its source is muted exactly while sound effects are switched off.
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class AudioSource;
}

namespace game {

class SE_Volume : public engine::Behaviour {
    TT_COMPONENT(SE_Volume)
  public:
    void start() override;
    void update() override;

    engine::Ref<engine::AudioSource> AS;
};

}  // namespace game
