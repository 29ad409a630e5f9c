#pragma once
// The scene's UI laid out for a screen size: a node per UI object, the drawing order and hit tests.
// Recomputed whenever drawing or pointer input needs it, so it always follows the scripts' latest
// anchors, scales and active flags.
#include <unordered_map>
#include <vector>

#include "core/Scene.hpp"
#include "ui/UINode.hpp"

namespace engine {

class Graphic;

class UILayout : public SceneService {
  public:
    explicit UILayout(Scene& scene) : scene_(scene) {}

    struct DrawItem {
        Graphic* graphic;
        const UINode* node;
    };

    void compute(int screenWidth, int screenHeight);
    // nullptr when the object is not under an active canvas.
    const UINode* node(const SceneObject* object) const;
    // Back to front: canvases by sort order, then hierarchy order.
    const std::vector<DrawItem>& drawList() const { return draw_; }
    // The object of the topmost raycast-target graphic under a screen point; nullptr for none.
    SceneObject* hitTest(Vec2 screen) const;

  private:
    void visit(SceneObject& object, const UINode& node);
    UINode childNode(const SceneObject& child, const UINode& parent) const;

    Scene& scene_;
    std::unordered_map<const SceneObject*, UINode> nodes_;
    std::vector<DrawItem> draw_;
};

}  // namespace engine
