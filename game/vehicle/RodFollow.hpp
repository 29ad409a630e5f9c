#pragma once
// What the suspension followers share: a drawn part keeps to its wheel and, for a rod, turns its
// right-pointing axis along a direction. They stop once the run is lost, so the drawn parts stay
// where they were while the wheels roll away.
#include <cmath>

#include "core/SceneObject.hpp"

namespace game::rod_follow {

// Own position := the wheel's (x, y), and its z too when `withZ`, else 0.
inline void toWheel(engine::SceneObject& self, const engine::SceneObject& wheel, bool withZ) {
    engine::Vec3 w = wheel.position();
    self.setPosition({w.x, w.y, withZ ? w.z : 0});
}

// Turns the right-pointing axis along `dir` in the screen plane; a zero direction leaves it.
inline void pointRightAlong(engine::SceneObject& self, engine::Vec3 dir) {
    if (dir.x == 0 && dir.y == 0) return;
    self.setRotation(engine::Quat::fromZ(std::atan2(dir.y, dir.x) * engine::Rad2Deg));
}

inline engine::Vec3 minus(engine::Vec3 a, engine::Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

}  // namespace game::rod_follow
