#pragma once
// The garage's vehicle selection.
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class MotoSelect : public engine::Behaviour {
    TT_COMPONENT(MotoSelect)
  public:
    // The garage's per-vehicle particle effects, handed to the upgrade panel at the
    // garage's start.
    static inline std::vector<engine::Ref<engine::Component>> Ps_static;
};

}  // namespace game
