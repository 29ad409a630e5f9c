#include "world/parallexview.hpp"

#include "core/ContentError.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"

namespace game {

void parallexview::fields(engine::FieldVisitor& v) {
    v("ParallaxFactor", ParallaxFactor);
    if (ParallaxFactor == 0)
        throw engine::ContentError(
            "parallexview.ParallaxFactor: must not be 0 (1 moves the layer "
            "with the camera, larger values slower)");
}

void parallexview::start() {
    camera = scene().findWithTag("MainCamera");
    if (camera) previousCameraTransform = scene().drawnPoses().position(*camera);
}

void parallexview::update() {
    if (!camera || ParallaxFactor == 0) return;
    // Where the camera is drawn: it moves in physics steps, and the layer must keep to the view.
    engine::Vec3 now = scene().drawnPoses().position(*camera);
    float dx = now.x - previousCameraTransform.x;
    engine::Vec3 p = object().position();
    object().setPosition({p.x + dx / ParallaxFactor, p.y, p.z});
    previousCameraTransform = now;
}

}  // namespace game
