#pragma once
// The scene's UI laid out for a screen size: a node per UI object, the drawing order and hit tests.
// Recomputed whenever drawing or pointer input needs it, so it always follows the scripts' latest
// anchors, sizes, rotations, scales and canvas settings. Which objects take part (the canvases,
// the active objects under them, their rectangles and graphics) is found again only when the
// scene's hierarchy or its active and enabled flags changed: finding it means looking at every
// component of the scene, and a frame that only moved a needle need not.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/Scene.hpp"
#include "ui/UINode.hpp"

namespace engine {

class Canvas;
class Graphic;
class UIRect;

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
    // One laid-out object, parents before their children.
    struct Member {
        const SceneObject* object;
        const UIRect* rect;  // nullptr: fills its parent
        int parent;          // index of the parent's member; -1 for a canvas's own object
    };
    // The members and graphics of one root canvas, as ranges of the lists below.
    struct Tree {
        Canvas* canvas;
        std::size_t firstMember, endMember, firstGraphic, endGraphic;
    };
    struct Drawn {
        Graphic* graphic;
        std::size_t member;
    };

    bool structureCurrent() const;
    void findStructure();
    void addMember(const SceneObject& object, int parent);
    void placeTree(const Tree& tree, int screenWidth, int screenHeight);
    UINode childNode(const Member& child, const UINode& parent) const;

    Scene& scene_;
    bool found_ = false;
    std::uint64_t hierarchySeen_ = 0, activitySeen_ = 0;
    std::vector<Tree> trees_;  // in the scene's creation order
    std::vector<Member> members_;
    std::vector<Drawn> graphics_;
    std::unordered_map<const SceneObject*, std::size_t> memberOf_;
    std::vector<UINode> nodes_;      // by member
    std::vector<UINode> inherited_;  // by member: what its children start from (its clip added)
    std::vector<const Tree*> order_;
    std::vector<DrawItem> draw_;
};

}  // namespace engine
