#pragma once
// A component sits on a scene object. Engine parts (rigid bodies, pictures, sources) and game
// behaviours are all components; the engine calls the hooks below in the order of a frame: creation
// (awake), first-frame start, fixed steps each followed by the physics step and its contact
// callbacks, per-frame update, late update, due timers, destruction, drawing.
#include <string>
#include <type_traits>

#include "core/Fields.hpp"
#include "core/Ref.hpp"
#include "core/Tracked.hpp"

namespace engine {

class SceneObject;
class Scene;
struct Collision;     // physics/Collision.hpp
struct PointerEvent;  // ui/PointerEvent.hpp

class Component : public Tracked {
  public:
    virtual ~Component() = default;

    // The registered type name, as scene files write it.
    virtual const char* typeName() const = 0;
    virtual void fields(FieldVisitor&) {}
    virtual void operations(Operations&) {}

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy: only then do hooks run.
    bool isActiveAndEnabled() const;

    // The per-frame hooks (below) a class has its own of; the scene calls only those. Declared
    // by TT_COMPONENT; a class without it is taken to have all three.
    static constexpr unsigned FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4;
    static constexpr unsigned AllFrameHooks = FixedUpdateHook | UpdateHook | LateUpdateHook;
    virtual unsigned frameHooks() const { return AllFrameHooks; }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    // Just before drawing, with what moves in fixed steps at its drawn pose; only for components
    // that asked for it (DrawnPoses::callWhileDrawn).
    virtual void drawnUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool focused) {}

    // Contact and trigger events of the colliders on this object.
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(const Collision&) {}
    virtual void onTriggerStay(const Collision&) {}
    virtual void onTriggerExit(const Collision&) {}

    // Touch or mouse pressed on / released from this object's UI element.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}

    // Timers on game time that call a registered operation by name.
    void invoke(const std::string& operation, float delay);
    void invokeRepeating(const std::string& operation, float delay, float interval);
    void cancelInvoke();
    bool isInvoking(const std::string& operation) const;
    // Runs the operation registered under `name`; false (and a log line) when there is none.
    bool callOperation(const std::string& name);

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

// Which per-frame hooks `T` or a class between it and Component declares: a hook it does not
// declare is Component's own, which does nothing.
template <class T>
constexpr unsigned frameHooksOf() {
    using Inherited = void (Component::*)();
    return (std::is_same_v<decltype(&T::fixedUpdate), Inherited> ? 0 : Component::FixedUpdateHook) |
           (std::is_same_v<decltype(&T::update), Inherited> ? 0 : Component::UpdateHook) |
           (std::is_same_v<decltype(&T::lateUpdate), Inherited> ? 0 : Component::LateUpdateHook);
}

// Game scripts derive from Behaviour; the name says what they are in the game's vocabulary.
class Behaviour : public Component {};

}  // namespace engine
