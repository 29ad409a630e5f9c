#pragma once
// The physics part of the frame loop: steps the scene's PhysicsWorld after each fixed step's hooks.
#include "core/System.hpp"

namespace engine {

class PhysicsSystem : public System {
  public:
    // Joints whose bodies were made while the scene was built are made now.
    void sceneLoaded(Scene& scene) override;
    void physicsStep(Scene& scene, float dt) override;
};

}  // namespace engine
