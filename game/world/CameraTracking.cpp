/*
 * Moves a camera towards the vehicle that lookUp stores in m_Player. The margin tests and track
 * use that reference unchecked, so a successful lookUp has to come first in each step; clampSize
 * and climbRate check what they need themselves.
 */
#include "world/CameraTracking.hpp"

#include <algorithm>
#include <cmath>

#include "core/Scene.hpp"
#include "core/Time.hpp"
#include "physics/RigidBody.hpp"
#include "render/Camera.hpp"

namespace game {

void CameraTracking::fields(engine::FieldVisitor& v) {
    v("xMargin", xMargin);
    v("yMargin", yMargin);
    v("xSmooth", xSmooth);
    v("ySmooth", ySmooth);
}

bool CameraTracking::CheckXMargin() const {
    return xMargin < std::fabs(object().position().x - m_Player->position().x);
}

bool CameraTracking::CheckYMargin() const {
    return yMargin < std::fabs(object().position().y - m_Player->position().y);
}

bool CameraTracking::lookUp(const char* tag) {
    // After the first success the search is not repeated; the answer is then whether the stored
    // vehicle reference is still set.
    if (!CheckOnce) return m_Player != nullptr;
    engine::SceneObject* part = scene().findWithTag(tag);
    if (!part || !part->parent()) return false;
    m_Player = part->parent();
    Cam = object().get<engine::Camera>();
    CheckOnce = false;
    return true;
}

void CameraTracking::clampSize(float smallest, float largest) {
    if (!Cam) return;
    Cam->orthographicSize = std::clamp(Cam->orthographicSize, smallest, largest);
}

void CameraTracking::track(float push) {
    engine::Vec3 cam = object().position();
    engine::Vec3 target = m_Player->position();
    float x = cam.x, y = cam.y;
    float dt = engine::Time::deltaTime;
    // The clamp keeps a long time step from carrying the camera past the vehicle.
    if (CheckXMargin()) x = engine::lerp(cam.x, target.x, engine::clamp01(xSmooth * dt));
    if (CheckYMargin()) y = engine::lerp(cam.y, target.y, engine::clamp01(ySmooth * dt));
    // The push is added on every call, even inside the dead zone, so the camera settles where
    // easing back cancels it: with xSmooth 8, a dt of 0.02 and push 1.5 it ends 1.5 / 0.16 = 9.375
    // ahead of a standing vehicle.
    object().setPosition({x + push, y, cam.z});
}

bool CameraTracking::climbRate(float& vy) const {
    auto* rb = m_Player ? m_Player->get<engine::RigidBody>() : nullptr;
    if (!rb) return false;
    vy = rb->velocity().y;
    return true;
}

}  // namespace game
