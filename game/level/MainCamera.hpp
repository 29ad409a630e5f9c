#pragma once
// The scripts the level rules reach on the object tagged "MainCamera": the camera follow that a
// finished run switches off, and the advertising script that paces adverts.
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"

namespace game::maincamera {

// The component of the given type on the main camera; nullptr when either is missing.
inline engine::Component* script(engine::Scene& scene, const char* typeName) {
    engine::SceneObject* cam = scene.findWithTag("MainCamera");
    return cam ? cam->getByTypeName(typeName) : nullptr;
}

// The camera stays where it is once a run is decided.
inline void switchOffFollow(engine::Scene& scene) {
    if (engine::Component* follow = script(scene, "CameraFollow")) follow->setEnabled(false);
}

}  // namespace game::maincamera
