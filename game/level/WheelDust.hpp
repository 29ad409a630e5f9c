#pragma once
// Wheel dust on a new vehicle: a copy of the effect at the bottom of the back wheel, carried by
// the vehicle body as its last child (the level manager's and the tutorial's CheckTerain).
#include <string>

namespace engine {
class Scene;
}

namespace game {

void attachWheelDust(engine::Scene& scene, const std::string& dustTemplate);

}  // namespace game
