#pragma once
// The ghost's body: a translucent copy of a vehicle's pictures, moved by a recorded drive. It has
// no rigid bodies, colliders, sounds or scripts, so nothing in the level can touch it or hear it.
#include <vector>

#include "core/Math.hpp"
#include "core/Ref.hpp"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

class GhostTrack;

class GhostCar {
  public:
    // Copies every shown picture of `vehicle` as it is placed now, each riding on the part it
    // belongs to: the wheel it sits on, or the chassis. `tint` multiplies each picture's colour;
    // the copies draw `orderOffset` places before the pictures they copy.
    void build(engine::Scene& scene, const engine::SceneObject& vehicle,
               const std::vector<const engine::SceneObject*>& wheels, engine::Color tint,
               int orderOffset);
    // Puts every part where the drive has it at game time `t`.
    void place(const GhostTrack& track, float t);
    void setShown(bool shown);
    bool built() const { return static_cast<bool>(root_); }

    // The object of part `part` (0 the chassis, 1.. the wheels), or nullptr.
    engine::SceneObject* part(int part) const;

  private:
    engine::ObjectRef root_;
    std::vector<engine::ObjectRef> parts_;
};

}  // namespace game
