#pragma once
// A backdrop layer that follows the camera's sideways motion by a fraction: 1 moves with the
// camera, 2 at half its speed, larger values slower, so far layers seem to scroll slower.
#include "core/Component.hpp"
#include "core/Math.hpp"
#include "core/Ref.hpp"
#include "core/Registry.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class parallexview : public engine::Behaviour {
    TT_COMPONENT(parallexview)
  public:
    void fields(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    engine::Vec3 previousCameraTransform;
    float ParallaxFactor = 1;  // divisor of the camera's motion; never 0
    engine::ObjectRef camera;  // the scene's main camera, found at start
};

}  // namespace game
