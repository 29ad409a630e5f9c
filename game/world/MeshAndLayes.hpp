#pragma once
// Puts a deformable mesh (a terrain strip or a mesh) into the terrain's drawing layer and queue,
// the same the fluid surfaces use, so they sort together.
#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace game {

class MeshAndLayes : public engine::Behaviour {
    TT_COMPONENT(MeshAndLayes)
  public:
    void start() override;
};

}  // namespace game
