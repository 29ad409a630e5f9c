#pragma once
// The upgrade levels of the vehicle driving in a scene, read from the store each time they are
// asked for (the garage may have changed them).
namespace engine {
class Scene;
}  // namespace engine

namespace game::vehicle {

// The level (0..9) at `position` of the upgrade code of the vehicle in `scene`: the vehicle is
// the parent of the object tagged "BackWheel" and its name is the code's key. 0 when there is
// no such vehicle or no store.
int upgradeLevel(const engine::Scene& scene, int position);

}  // namespace game::vehicle
