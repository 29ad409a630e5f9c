/*
 * Picks the scene's camera and converts points between world and screen. Each conversion builds a
 * fresh view from the object's position and size, so nothing needs refreshing after a move or
 * zoom.
 */
#include "render/Camera.hpp"

#include "core/Scene.hpp"
#include "render/DrawnSizes.hpp"
#include "render/Screen.hpp"

namespace engine {

void Camera::fields(FieldVisitor& v) {
    v("orthographicSize", orthographicSize);
    requireWithin("Camera.orthographicSize", orthographicSize, SmallestOrthographicSize,
                  LargestOrthographicSize);
    v("backgroundColor", backgroundColor);
    v("backgroundGradient", backgroundGradient);
}

// A zoom eased in physics steps is drawn between them, as the camera's own moves are.
void Camera::awake() {
    scene().drawnPoses().blend(*this, orthographicSize);
}

Camera* Camera::main(const Scene& scene) {
    // A tagged object without an active Camera does not end the search; the first active one among
    // the live components is taken instead.
    if (SceneObject* tagged = scene.findWithTag("MainCamera"))
        if (auto* c = tagged->get<Camera>(); c && c->isActiveAndEnabled()) return c;
    for (Component* c : scene.liveComponents())
        if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->isActiveAndEnabled()) return cam;
    return nullptr;
}

// With size 5 and height 720, one world unit covers 72 pixels.
CameraView Camera::view(int width, int height) const {
    return CameraView::make(object().position().xy(), orthographicSize, width, height);
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    return view(Screen::width, Screen::height).screenToWorld(screen);
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    return view(Screen::width, Screen::height).worldToScreen(world);
}

}  // namespace engine
