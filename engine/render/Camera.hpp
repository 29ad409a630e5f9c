#pragma once
// The orthographic camera. The scene's camera is the object tagged "MainCamera", else the first
// active Camera. Scene fields: "orthographicSize" (half the view height in world units, = 5),
// "backgroundColor", "backgroundGradient" ({"times", "colors"} from the top of the screen to the
// bottom; drawn once into a screen-sized texture).
#include "core/Component.hpp"
#include "core/Registry.hpp"
#include "render/CameraView.hpp"
#include "render/Gradient.hpp"

namespace engine {

class Scene;

class Camera : public Component {
    TT_COMPONENT(Camera)
  public:
    void fields(FieldVisitor& v) override;
    void awake() override;

    // The camera that draws `scene`; nullptr when it has none.
    static Camera* main(const Scene& scene);
    CameraView view(int width, int height) const;
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;

    float orthographicSize = 5;
    Color backgroundColor{0.47f, 0.72f, 0.93f, 1};
    Gradient backgroundGradient;
};

}  // namespace engine
