/*
 * Turns SDL finger, mouse and key events into onPointerDown and onPointerUp calls on the
 * components of scene objects. A press goes through down, which records it in presses_ and holds_
 * under its pointer id, and it ends through up, or early through capture. Positions and hits come
 * from a layout computed again for each query, so they follow the objects as they stand at that
 * moment. A key tries the object mapped to it first and falls back to the menu focus, unless
 * walksFocus gives an arrow to the focus.
 */
#include "ui/UIInputSystem.hpp"

#include <vector>

#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "render/Screen.hpp"
#include "ui/Button.hpp"
#include "ui/Canvas.hpp"
#include "ui/FocusRing.hpp"
#include "ui/Gamepads.hpp"
#include "ui/Graphic.hpp"
#include "ui/PointerEvent.hpp"
#include "ui/UILayout.hpp"
#include "ui/UIRect.hpp"

namespace engine {

namespace {
UIInputSystem* liveInput = nullptr;

// One component of any other kind is enough to make its object a handler in handlerFor.
bool isVisualOnly(const Component* c) {
    return dynamic_cast<const Graphic*>(c) || dynamic_cast<const UIRect*>(c) ||
           dynamic_cast<const Canvas*>(c);
}

UILayout& freshLayout(Scene& scene) {
    auto& layout = scene.service<UILayout>();
    layout.compute(Screen::width, Screen::height);
    return layout;
}

void deliver(SceneObject& target, const PointerEvent& e, bool down) {
    // Handlers run scene code that may add components to this object, which could break a loop
    // over the live list, so the pointers are copied first.
    std::vector<Component*> list;
    for (auto& c : target.components()) list.push_back(c.get());
    for (Component* c : list) {
        // Tested just before each call, so a component switched off by an earlier one in the list
        // is skipped.
        if (!c->isActiveAndEnabled()) continue;
        if (down)
            c->onPointerDown(e);
        else
            c->onPointerUp(e);
    }
}
}  // namespace

UIInputSystem::UIInputSystem() {
    liveInput = this;
}

UIInputSystem::~UIInputSystem() {
    // A newer instance may have taken the pointer over; destroying the older one must not clear
    // it.
    if (liveInput == this) liveInput = nullptr;
}

UIInputSystem* UIInputSystem::current() {
    return liveInput;
}

void UIInputSystem::sceneLoaded(Scene& scene) {
    scene_ = &scene;
    gamepads();  // from now on pads announce themselves
}

void UIInputSystem::sceneUnloading(Scene& scene) {
    // Presses of the leaving scene are dropped without an onPointerUp, and those of other scenes
    // stay.
    for (auto it = presses_.begin(); it != presses_.end();) {
        if (it->second.scene != &scene) {
            ++it;
            continue;
        }
        holds_.forget(it->second.control);
        it = presses_.erase(it);
    }
    if (scene_ == &scene) scene_ = nullptr;
}

void UIInputSystem::focusChanged(Scene&, bool focused) {
    // A pedal held when the app loses focus would otherwise stay held.
    if (focused) return;
    // keysDown_ is cleared as well, since the key up of a key let go in another window may not
    // arrive here.
    releaseAll();
    keysDown_.clear();
}

void UIInputSystem::endFrame(Scene& scene) {
    // Cleared first, so the early return below leaves the ring hidden when no button has the focus
    // or the button has no node.
    focus_.ringShown = false;
    Button* b = focus_.focused(scene, *this);
    const UINode* n = b ? freshLayout(scene).node(&b->object()) : nullptr;
    if (!n) return;
    focus_.ringShown = true;
    focus_.ring = n->screenBounds();
}

FocusRing& UIInputSystem::focusRing() {
    if (!ring_) ring_ = std::make_unique<FocusRing>(focus_);
    return *ring_;
}

Gamepads& UIInputSystem::gamepads() {
    if (!pads_) pads_ = std::make_unique<Gamepads>(watchDevicePads_);
    return *pads_;
}

bool UIInputSystem::reachable(Scene& scene, SceneObject& target, Vec2& centre) {
    if (!target.activeInHierarchy()) return false;
    UILayout& layout = freshLayout(scene);
    const UINode* n = layout.node(&target);
    if (!n) return false;
    centre = n->screenCenter();
    // The far edges are exclusive: at a width of 800 a centre at x = 799.5 passes and one at 800
    // does not. The centre has been written by then, even when the answer is false.
    if (centre.x < 0 || centre.y < 0 || centre.x >= float(Screen::width) ||
        centre.y >= float(Screen::height))
        return false;
    // The target has to be the handler itself. A picture whose parent takes its presses is not
    // reachable, though the parent may be.
    return handlerFor(layout.hitTest(centre)) == &target;
}

// The order of the paths is the priority; missing objects are passed over.
SceneObject* UIInputSystem::firstReachable(Scene& scene, const std::vector<std::string>& paths) {
    Vec2 centre;
    for (const std::string& path : paths) {
        SceneObject* target = scene.find(path);
        if (target && reachable(scene, *target, centre)) return target;
    }
    return nullptr;
}

bool UIInputSystem::pressFocused(Scene& scene, int pointerId) {
    Button* b = focus_.focused(scene, *this);
    // With no focus yet, this press only shows it. The caller gets true although no button went
    // down and the pointer is not held.
    if (!b) return focus_.showFocus(scene, *this) != nullptr;
    press(b->object(), pointerId);
    return true;
}

// An arrow bound to a control keeps pressing it, unless the player walks the focus over a panel
// that covers the control (the pause menu over the pedals).
bool UIInputSystem::walksFocus(Scene& scene, SDL_Keycode key) {
    if (key != SDLK_LEFT && key != SDLK_RIGHT && key != SDLK_UP && key != SDLK_DOWN) return false;
    if (!focus_.focused(scene, *this)) return false;
    const auto* paths = keyMap().paths(key);
    // An unbound arrow walks the focus. A bound one does so only when none of its objects can be
    // reached, so with a free pedal it returns false and keyDown presses the pedal.
    return !paths || !firstReachable(scene, *paths);
}

void UIInputSystem::focusKey(Scene& scene, SDL_Keycode key, SDL_Scancode scancode) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // The id is built as in keyDown, so keyUp finds this press by its scancode and
            // releases it. The two Enter keys have different scancodes and so count as two
            // pointers.
            pressFocused(scene, KeyPointerBase + int(scancode));
            return;
        case SDLK_UP:
            focus_.move(scene, *this, {0, -1});
            return;
        case SDLK_DOWN:
            focus_.move(scene, *this, {0, 1});
            return;
        case SDLK_LEFT:
            focus_.move(scene, *this, {-1, 0});
            return;
        case SDLK_RIGHT:
            focus_.move(scene, *this, {1, 0});
            return;
        default:
            return;
    }
}

KeyMap& UIInputSystem::keyMap() {
    // Read on first use. A map given through setKeyMap before that sets the flag too, so the
    // content is not loaded over it.
    if (!keysLoaded_) {
        keys_ = KeyMap::fromContent();
        keysLoaded_ = true;
    }
    return keys_;
}

SceneObject* UIInputSystem::handlerFor(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent()) {
        // The climb ends at a canvas, so components on the canvas object do not collect the
        // presses of everything below it. With no handler found the hit object itself is returned,
        // and a null hit gives null.
        if (o->get<Canvas>()) break;
        for (auto& c : o->components())
            if (!isVisualOnly(c.get())) return o;
    }
    return hit;
}

SceneObject* UIInputSystem::hitTest(Scene& scene, Vec2 screen) {
    return handlerFor(freshLayout(scene).hitTest(screen));
}

void UIInputSystem::down(Scene& scene, SceneObject& target, int pointerId, Vec2 screen,
                         bool fromKey) {
    // A pointer holds one press at a time. Overwriting the entry without ending it would leave the
    // old control held with no pointer left to release it.
    if (isHeld(pointerId)) up(pointerId, presses_[pointerId].position, false);
    presses_[pointerId] = {&scene, &target, &target, screen, screen, fromKey};
    // A control another pointer already holds stays pressed once.
    if (!holds_.press(&target, pointerId)) return;
    PointerEvent e{pointerId, screen, screen, &target, true, fromKey};
    deliver(target, e, true);
}

void UIInputSystem::up(int pointerId, Vec2 screen, bool forceOver) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    // The press is copied and erased before anything is delivered, so a handler that asks isHeld
    // sees the pointer lifted and may start a new press with the same id.
    Press p = it->second;
    presses_.erase(it);
    // capture has already released the hold and sent the up.
    if (p.captured) return;
    // The control goes up with the last pointer that holds it.
    if (!holds_.release(p.control, pointerId)) return;
    // A press outlives frames: its element may have been destroyed, or freed, since.
    SceneObject* target = p.target.get();
    if (!target || target->isDestroyed()) return;
    bool over = forceOver || hitTest(*p.scene, screen) == target;
    PointerEvent e{pointerId, screen, p.pressPosition, target, over, p.fromKey};
    deliver(*target, e, false);
}

SceneObject* UIInputSystem::pressAt(Scene& scene, Vec2 screen, int pointerId) {
    SceneObject* target = hitTest(scene, screen);
    if (!target) {
        // A pointer that pressed nothing still ends any press it held.
        if (isHeld(pointerId)) up(pointerId, screen, false);
        return nullptr;
    }
    down(scene, *target, pointerId, screen, false);
    return target;
}

SceneObject* UIInputSystem::pressAt(Vec2 screen, int pointerId) {
    Scene* scene = scene_;
    // Used before a loaded scene, a frame or an event has set scene_.
    if (!scene && Engine::current()) scene = Engine::current()->scene();
    return scene ? pressAt(*scene, screen, pointerId) : nullptr;
}

void UIInputSystem::press(SceneObject& target, int pointerId) {
    // A target without a node is still pressed, at position (0, 0).
    const UINode* n = freshLayout(target.scene()).node(&target);
    down(target.scene(), target, pointerId, n ? n->screenCenter() : Vec2(),
         pointerId >= KeyPointerBase);
}

// Only the stored position changes; components are not told. Moves of a pointer that holds
// nothing, such as a hovering mouse, are ignored.
void UIInputSystem::moveTo(int pointerId, Vec2 screen) {
    auto it = presses_.find(pointerId);
    if (it != presses_.end()) it->second.position = screen;
}

void UIInputSystem::release(int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    // For a key, fromKey becomes forceOver: the up counts as over its target without a hit test,
    // even if something covers it by now.
    up(pointerId, it->second.position, it->second.fromKey);
}

void UIInputSystem::releaseAt(int pointerId, Vec2 screen) {
    up(pointerId, screen, false);
}

void UIInputSystem::releaseAll() {
    // release erases from presses_, so the ids are collected before the loop. An id that a handler
    // has released meanwhile is simply not found.
    std::vector<int> ids;
    for (auto& [id, p] : presses_) ids.push_back(id);
    for (int id : ids) release(id);
}

Vec2 UIInputSystem::pointerPosition(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? Vec2() : it->second.position;
}

Vec2 UIInputSystem::pressPosition(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? Vec2() : it->second.pressPosition;
}

SceneObject* UIInputSystem::pressedObject(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() || it->second.captured ? nullptr : it->second.target.get();
}

std::vector<int> UIInputSystem::heldPointers() const {
    std::vector<int> ids;
    for (const auto& [id, p] : presses_) ids.push_back(id);
    return ids;
}

void UIInputSystem::capture(int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end() || it->second.captured) return;
    Press& p = it->second;
    p.captured = true;
    // If another pointer still holds the control, it stays down and gets its up from that one.
    if (!holds_.release(p.control, pointerId)) return;
    SceneObject* target = p.target.get();
    if (!target || target->isDestroyed()) return;
    // overTarget is false, which marks the up as one that ended away from the control.
    PointerEvent e{pointerId, p.position, p.pressPosition, target, false, p.fromKey};
    deliver(*target, e, false);
}

bool UIInputSystem::keyDown(Scene& scene, SDL_Keycode key, SDL_Scancode scancode) {
    const auto* paths = keyMap().paths(key);
    if (!paths) return false;
    // The first path with an active object wins. Whether something covers that object is not
    // tested here; only walksFocus looks at that, and only for arrows.
    for (const std::string& path : *paths) {
        SceneObject* target = scene.find(path);
        if (!target || !target->activeInHierarchy()) continue;
        const UINode* n = freshLayout(scene).node(target);
        down(scene, *target, KeyPointerBase + int(scancode), n ? n->screenCenter() : Vec2(), true);
        return true;
    }
    return false;
}

bool UIInputSystem::keyUp(SDL_Scancode scancode) {
    // The id uses the scancode, the physical key, so the release matches even if the key's symbol
    // changed while it was held.
    int id = KeyPointerBase + int(scancode);
    if (!isHeld(id)) return false;
    release(id);
    return true;
}

void UIInputSystem::handleEvent(Scene& scene, const SDL_Event& ev) {
    scene_ = &scene;
    float k = Screen::pixelsPerPoint;
    switch (ev.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The mask keeps finger ids within 0 to 1048575, just below KeyPointerBase at 1048576,
            // so a finger cannot be taken for a key.
            int id = int(ev.tfinger.fingerId & 0xFFFFF);
            // SDL gives finger positions as fractions of the window: 0.5 on a width of 1920 is
            // pixel 960. Mouse positions come in points and are scaled by k instead.
            Vec2 p{ev.tfinger.x * Screen::width, ev.tfinger.y * Screen::height};
            if (ev.type == SDL_FINGERDOWN) focus_.hide();
            if (ev.type == SDL_FINGERDOWN) pressAt(scene, p, id);
            if (ev.type == SDL_FINGERMOTION) moveTo(id, p);
            if (ev.type == SDL_FINGERUP) releaseAt(id, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also sends mouse events made from touches; without this test a finger would
            // press twice, once under each id.
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                focus_.hide();
                pressAt(scene, {ev.button.x * k, ev.button.y * k}, MousePointer);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                releaseAt(MousePointer, {ev.button.x * k, ev.button.y * k});
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                moveTo(MousePointer, {ev.motion.x * k, ev.motion.y * k});
            break;
        case SDL_KEYDOWN:
            // Repeats of a held key would otherwise end its press and start a new one each time.
            if (ev.key.repeat) break;
            keysDown_.insert(ev.key.keysym.sym);
            // The order matters: when walksFocus is true keyDown is not called, so the covered
            // control stays up.
            if (walksFocus(scene, ev.key.keysym.sym) ||
                !keyDown(scene, ev.key.keysym.sym, ev.key.keysym.scancode))
                focusKey(scene, ev.key.keysym.sym, ev.key.keysym.scancode);
            break;
        case SDL_KEYUP:
            keysDown_.erase(ev.key.keysym.sym);
            keyUp(ev.key.keysym.scancode);
            break;
        default:
            gamepads().handleEvent(scene, *this, ev);
            break;
    }
}

}  // namespace engine
