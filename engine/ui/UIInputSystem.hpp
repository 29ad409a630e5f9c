#pragma once
// Touch, mouse and keyboard presses of UI elements. Every pointer (each finger, the mouse as
// pointer -1, each mapped key, each gamepad button) presses the topmost raycast-target element
// under it; the press goes to every component of that element's handler - the element itself, or
// the nearest parent with a component that is not only a picture, label, rectangle or canvas (so a
// pedal's icon presses the pedal). The release of that pointer goes to the same handler wherever
// the pointer is then, with `overTarget` telling whether it is still over it. Several pointers are
// held at once, also on one element: it gets the press of the first and the release of the last
// (see HoldSet). Keys go through the same path: key down presses the mapped object with the pointer
// id KeyPointerBase + scancode, key up releases it (a mapped button therefore clicks on key up).
// Keys that press nothing walk the menu focus: the arrows move it, Enter presses its button. Once
// the focus shows, an arrow whose control is covered (the pause menu over the pedals) walks it too.
// Gamepads (see Gamepads) press through the same path, with pointers of their own.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "core/Math.hpp"
#include "core/Ref.hpp"
#include "core/System.hpp"
#include "render/InputSink.hpp"
#include "ui/HoldSet.hpp"
#include "ui/KeyMap.hpp"
#include "ui/MenuFocus.hpp"

namespace engine {

class FocusRing;
class Gamepads;
class Scene;
class SceneObject;

class UIInputSystem : public System, public InputSink {
  public:
    static constexpr int MousePointer = -1;
    static constexpr int KeyPointerBase = 1 << 20;

    UIInputSystem();
    ~UIInputSystem() override;
    // The live input system (there is one per program run); nullptr before it exists.
    static UIInputSystem* current();

    void sceneLoaded(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void beginFrame(Scene& scene) override { scene_ = &scene; }
    void endFrame(Scene& scene) override;
    void focusChanged(Scene& scene, bool focused) override;

    // Finger, mouse and key events of SDL.
    void handleEvent(Scene& scene, const SDL_Event& event) override;

    // --- The press / release path (also for tests and developer options) -----------------------
    // Presses whatever is under a screen point; returns the handler pressed, or nullptr.
    SceneObject* pressAt(Scene& scene, Vec2 screen, int pointerId);
    SceneObject* pressAt(Vec2 screen, int pointerId);  // in the current scene
    // Presses `target` directly, as if the pointer were at its centre.
    void press(SceneObject& target, int pointerId);
    void moveTo(int pointerId, Vec2 screen);
    // Releases at the pointer's last position (a key: over its target).
    void release(int pointerId);
    void releaseAt(int pointerId, Vec2 screen);
    void releaseAll();
    // Key map presses; false when the key presses nothing in this scene.
    bool keyDown(Scene& scene, SDL_Keycode key, SDL_Scancode scancode);
    bool keyUp(SDL_Scancode scancode);

    // Presses the focused button with `pointerId`, or first shows the focus; false when no
    // button can take it.
    bool pressFocused(Scene& scene, int pointerId);
    MenuFocus& focus() { return focus_; }
    // The focus's ring, for the display to draw over the canvases.
    FocusRing& focusRing();
    Gamepads& gamepads();
    // Whether pads plugged into the machine are watched for (from the first scene on). Headless
    // runs take pads only from input scripts, which open SDL's controllers themselves: watching
    // for devices costs system calls every frame.
    void watchDevicePads(bool watch) { watchDevicePads_ = watch; }
    // Whether a key is down now, mapped or not (a key held for a view, not a control).
    bool keyHeld(SDL_Keycode key) const { return keysDown_.count(key) > 0; }

    // Whether a finger could press `target` now: shown, on screen and not covered at its
    // centre, which `centre` receives.
    bool reachable(Scene& scene, SceneObject& target, Vec2& centre);
    // The first object of `paths` that is reachable; nullptr for none.
    SceneObject* firstReachable(Scene& scene, const std::vector<std::string>& paths);

    bool isHeld(int pointerId) const { return presses_.count(pointerId) > 0; }
    Vec2 pointerPosition(int pointerId) const;
    Vec2 pressPosition(int pointerId) const;
    // The element the pointer pressed; nullptr once it is captured.
    SceneObject* pressedObject(int pointerId) const;
    // The pointers down now, in id order.
    std::vector<int> heldPointers() const;
    // A scroller takes the pointer over (a finger that drags a row of cards): the control it
    // pressed goes up at once without a click, and its release presses nothing. The pointer stays
    // held and keeps its position until it lifts.
    void capture(int pointerId);
    // The handler under a screen point, without pressing it.
    SceneObject* hitTest(Scene& scene, Vec2 screen);
    static SceneObject* handlerFor(SceneObject* hit);

    KeyMap& keyMap();
    void setKeyMap(KeyMap map) {
        keys_ = std::move(map);
        keysLoaded_ = true;
    }

  private:
    struct Press {
        Scene* scene;
        const SceneObject* control;  // the key of its hold, valid after the target is freed
        ObjectRef target;
        Vec2 position, pressPosition;
        bool fromKey;
        bool captured = false;
    };
    void down(Scene& scene, SceneObject& target, int pointerId, Vec2 screen, bool fromKey);
    void up(int pointerId, Vec2 screen, bool forceOver);
    void focusKey(Scene& scene, SDL_Keycode key, SDL_Scancode scancode);
    bool walksFocus(Scene& scene, SDL_Keycode key);

    std::map<int, Press> presses_;
    HoldSet<const SceneObject*, int> holds_;
    Scene* scene_ = nullptr;
    KeyMap keys_;
    bool keysLoaded_ = false;
    std::set<SDL_Keycode> keysDown_;
    MenuFocus focus_;
    std::unique_ptr<Gamepads> pads_;
    bool watchDevicePads_ = true;
    std::unique_ptr<FocusRing> ring_;
};

}  // namespace engine
