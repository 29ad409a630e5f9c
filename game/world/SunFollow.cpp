/*
 * Looks the camera up anew on every fixed step, so one tagged later is still followed.
 */
#include "world/SunFollow.hpp"

#include "core/Scene.hpp"
#include "core/SceneObject.hpp"

namespace game {

void SunFollow::fixedUpdate() {
    engine::SceneObject* camera = scene().findWithTag("MainCamera");
    if (!camera) return;
    engine::Vec3 p = object().position();
    object().setPosition({camera->position().x, p.y, p.z});
}

}  // namespace game
