#pragma once
// What the level camera and its demo twin share: the dead zone, the eased tracking with its push
// to the right, and the one-time lookup of the vehicle.
#include <string>

#include "core/Component.hpp"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

class CameraTracking : public engine::Behaviour {
  public:
    void fields(engine::FieldVisitor& v) override;

    // The vehicle has left the dead zone along x / y (strictly).
    bool CheckXMargin() const;
    bool CheckYMargin() const;

    float xMargin = 1;
    float yMargin = 1;
    float xSmooth = 8;
    float ySmooth = 8;
    engine::ObjectRef m_Player;
    engine::Ref<engine::Camera> Cam;
    bool CheckOnce = true;

  protected:
    // The first step finds the vehicle as the parent of the object tagged `tag`. False while
    // there is none yet (the lookup is tried again on the next step).
    bool lookUp(const char* tag);
    void clampSize(float smallest, float largest);
    // Eases towards the vehicle outside the dead zone, then runs `push` further to the right.
    void track(float push);
    // The vehicle's vertical speed; false when it has no rigid body (any more).
    bool climbRate(float& vy) const;
};

}  // namespace game
