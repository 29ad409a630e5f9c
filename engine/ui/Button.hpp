#pragma once
// A clickable control. A click is a press and a release of the same pointer over the button while
// it is interactable. It tints the graphics of its object and children: pressed while held, dimmed
// when not interactable. Scene fields: "interactable" (= true), "normalColor", "pressedColor",
// "disabledColor", "pressedScale" (= 1: the button shrinks to this while held), and "onClick":
// {"targets": [{"ref": "Path"}, ...], "operations":
// ["RestartLevel", ...]} - the i-th operation is called on the i-th target (the last target serves
// the remaining operations). An operation is the name a component of the target registered, or
// "Type.Operation" to pick the component by type.
#include <functional>
#include <string>
#include <vector>

#include "core/Component.hpp"
#include "core/Registry.hpp"

namespace engine {

struct ButtonActions {
    std::vector<ObjectRef> targets;
    std::vector<std::string> operations;
    void fields(FieldVisitor& v) {
        v("targets", targets);
        v("operations", operations);
    }
};

class Button : public Component {
    TT_COMPONENT(Button)
  public:
    void fields(FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Runs the listeners, then the scene's bindings, as a click does.
    void click();
    bool isPressed() const { return pressedBy_ != NoPointer; }
    // Runs `operation` on `target` as a scene binding does; false (and a log line) when none has
    // it.
    static bool callOn(SceneObject& target, const std::string& operation);

    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
    float pressedScale = 1;
    ButtonActions onClick;

  private:
    static constexpr int NoPointer = -1000000;
    void applyTint();
    void applyPressScale();
    std::vector<std::function<void()>> listeners_;
    int pressedBy_ = NoPointer;
    Vec3 restScale_{1, 1, 1};
    bool pressScaled_ = false;
};

}  // namespace engine
