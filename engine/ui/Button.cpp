/*
 * Follows one pointer from press to release and turns that into tint, scale and a click. The held
 * pointer's id is the whole press state: the handlers set or clear it, then bring the look into
 * line with it. A click runs the code listeners first and then the scene's bindings, which callOn
 * resolves by name on the target's components.
 */
#include "ui/Button.hpp"

#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "ui/Graphic.hpp"
#include "ui/PointerEvent.hpp"

namespace engine {

void Button::fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("onClick", onClick);
    v("pressedScale", pressedScale);
}

void Button::start() {
    // Only a warning: click still runs the listeners and skips the operations.
    if (!onClick.operations.empty() && onClick.targets.empty())
        engine::log("ui: button '" + object().path() + "' has onClick operations but no targets");
    applyTint();
}

void Button::lateUpdate() {
    // Repeated every frame so that a change of interactable or a newly added child graphic gets
    // its colour without a pointer event.
    applyTint();
}

void Button::onPointerDown(const PointerEvent& e) {
    // A second pointer does not replace the first while the button is held.
    if (interactable && !isPressed()) pressedBy_ = e.pointerId;
    applyTint();
    applyPressScale();
}

// The input system sends the release of the last pointer that held the button, whichever
// pressed it first.
void Button::onPointerUp(const PointerEvent& e) {
    if (!isPressed()) return;
    // Cleared before the click, so listeners already see the button released and at its rest
    // scale. A button disabled while held is released without a click.
    pressedBy_ = NoPointer;
    applyTint();
    applyPressScale();
    if (interactable && e.overTarget) click();
}

void Button::onDisable() {
    pressedBy_ = NoPointer;
    applyPressScale();
}

void Button::applyPressScale() {
    // pressScaled_ records whether the scale is applied now, so repeated calls do not shrink
    // twice. With pressedScale 0.9 a rest scale of 2 becomes 1.8, and release puts back the saved
    // 2 instead of dividing.
    if (isPressed() == pressScaled_) return;
    if (isPressed()) {
        if (pressedScale == 1) return;
        restScale_ = object().localScale();
        object().setLocalScale(
            {restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z});
    } else {
        object().setLocalScale(restScale_);
    }
    pressScaled_ = isPressed();
}

void Button::click() {
    // Listeners may remove themselves or load a scene; run a copy.
    auto listeners = listeners_;
    for (auto& l : listeners) l();
    for (std::size_t i = 0; i < onClick.operations.size(); ++i) {
        // With no targets, size() - 1 would wrap round and the index would fall outside the list.
        if (onClick.targets.empty()) break;
        // With two targets and three operations the indices are 0, 1, 1.
        SceneObject* target = onClick.targets[std::min(i, onClick.targets.size() - 1)].get();
        if (target) callOn(*target, onClick.operations[i]);
    }
}

namespace {
// Asks a component for its operation names without running them. It keeps a reference to the name,
// which must outlive the probe.
class HasOperation : public Operations {
  public:
    explicit HasOperation(const std::string& name) : name_(name) {}
    void operator()(const char* name, const std::function<void()>&) override {
        if (name_ == name) found = true;
    }
    bool found = false;

  private:
    const std::string& name_;
};
}  // namespace

bool Button::callOn(SceneObject& target, const std::string& operation) {
    auto dot = operation.find('.');
    if (dot != std::string::npos) {
        Component* c = target.getByTypeName(operation.substr(0, dot));
        if (c) return c->callOperation(operation.substr(dot + 1));
    } else {
        // Without a type, the first component that has the operation gets the call.
        for (auto& c : target.components()) {
            HasOperation probe(operation);
            c->operations(probe);
            if (probe.found) return c->callOperation(operation);
        }
    }
    engine::log("ui: no component of '" + target.path() + "' has the operation '" + operation +
                "'");
    return false;
}

void Button::applyTint() {
    Color t = !interactable ? disabledColor : (isPressed() ? pressedColor : normalColor);
    // Walks the tree below the button but stops at a child with its own Button, which tints its
    // own part.
    std::vector<SceneObject*> stack{&object()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) g->tint = t;
        for (SceneObject* ch : o->children())
            if (!ch->get<Button>()) stack.push_back(ch);
    }
}

}  // namespace engine
