#pragma once
// The scripts the level rules reach on the object tagged "MainCamera": the camera follow that a
// decided run switches off, and the advertising script that paces adverts.
#include "ads/AdvertScript.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "world/CameraFollow.hpp"

namespace game::maincamera {

// The advertising script on the main camera; nullptr when either is missing.
inline AdvertScript* advertScript(engine::Scene& scene) {
    engine::SceneObject* cam = scene.findWithTag("MainCamera");
    return cam ? cam->get<AdvertScript>() : nullptr;
}

// The camera stays where it is once a run is decided.
inline void switchOffFollow(engine::Scene& scene) {
    engine::SceneObject* cam = scene.findWithTag("MainCamera");
    if (auto* follow = cam ? cam->get<CameraFollow>() : nullptr) follow->setEnabled(false);
}

}  // namespace game::maincamera
