/*
 * Turns SDL controller events into presses and releases on the UI input system. Device events open
 * and close pads; button and trigger events become pointer numbers built from the pad and the
 * control. A press looks up object paths in the pad map, which is loaded on first use unless one
 * was set before. A release carries only the pointer number, so press and release must compute it
 * the same way.
 */
#include "ui/Gamepads.hpp"

#include <vector>

#include "core/Log.hpp"
#include "ui/MenuFocus.hpp"
#include "ui/UIInputSystem.hpp"

namespace engine {

namespace {
// Room for every button and both triggers of one pad.
constexpr int PointersPerPad = 64;
// Instance ids wrap at this count, which keeps pad pointers within 1024 * 64 = 65536 numbers from
// PadPointerBase.
constexpr int PadSlots = 1024;

// Up is negative y here. For any other button `direction` is left as it was.
bool dpad(Uint8 button, Vec2& direction) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            direction = {0, -1};
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            direction = {0, 1};
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            direction = {-1, 0};
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            direction = {1, 0};
            return true;
        default:
            return false;
    }
}
}  // namespace

Gamepads::Gamepads(bool watchDevices) {
    if (watchDevices) openSubsystem();
}

void Gamepads::openSubsystem() {
    // Pads already plugged in arrive as added events, like those plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        ownsSubsystem_ = true;
    else
        log(std::string("input: no gamepads: ") + SDL_GetError());
}

Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    // SDL counts the starts of a subsystem, so this undoes only the one made here.
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Control 3 of pad 2 gives 4194304 + 2 * 64 + 3 = 4194435. `control` must stay below 64, or it
// runs into the next pad's numbers.
int Gamepads::pointerOf(SDL_JoystickID pad, int control) {
    return PadPointerBase + (int(pad) % PadSlots) * PointersPerPad + control;
}

PadMap& Gamepads::map() {
    if (!mapLoaded_) {
        map_ = PadMap::fromContent();
        mapLoaded_ = true;
    }
    return map_;
}

bool Gamepads::handleEvent(Scene& scene, UIInputSystem& input, const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            added(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(input, e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(scene, input, e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            trigger(scene, input, e.caxis);
            return true;
        default:
            return false;
    }
}

void Gamepads::added(int deviceIndex) {
    // Held from here on: the pads stay open while whoever opened the subsystem lets it go.
    if (!ownsSubsystem_) openSubsystem();
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        log(std::string("input: cannot open gamepad ") + std::to_string(deviceIndex) + ": " +
            SDL_GetError());
        return;
    }
    // The added event carries a device index, the later events an instance id, so pads are stored
    // under the instance id.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {  // the start-up scan and its event both announce a pad
        // SDL counts opens of the same pad: this close undoes the second one and the stored pad
        // stays open.
        SDL_GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    debugLog(std::string("input: gamepad connected: ") + (name ? name : "unnamed"));
}

void Gamepads::removed(UIInputSystem& input, SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // Whatever the pad held lets go with it; other pads and fingers keep theirs.
    for (int c = 0; c < PointersPerPad; ++c) {
        input.release(pointerOf(id, c));
        triggersDown_.erase(pointerOf(id, c));
    }
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    debugLog("input: gamepad disconnected");
}

// False when the control is unbound or none of its paths can be reached, which lets button() fall
// back to the focused button.
bool Gamepads::pressMapped(Scene& scene, UIInputSystem& input,
                           const std::vector<std::string>* paths, int pointer) {
    SceneObject* target = paths ? input.firstReachable(scene, *paths) : nullptr;
    if (!target) return false;
    input.press(*target, pointer);
    return true;
}

void Gamepads::button(Scene& scene, UIInputSystem& input, const SDL_ControllerButtonEvent& e,
                      bool down) {
    const int pointer = pointerOf(e.which, e.button);
    // A release goes by pointer alone, before any map lookup, so it does not depend on what is
    // bound or reachable by now.
    if (!down) {
        input.release(pointer);
        return;
    }
    Vec2 direction;
    if (dpad(e.button, direction)) {
        input.focus().move(scene, input, direction);
        return;
    }
    auto b = static_cast<SDL_GameControllerButton>(e.button);
    if (pressMapped(scene, input, map().button(b), pointer)) return;
    if (b == SDL_CONTROLLER_BUTTON_A) input.pressFocused(scene, pointer);
}

void Gamepads::trigger(Scene& scene, UIInputSystem& input, const SDL_ControllerAxisEvent& e) {
    auto axis = static_cast<SDL_GameControllerAxis>(e.axis);
    const std::vector<std::string>* paths = map().trigger(axis);
    if (!paths) return;
    const int pointer = pointerOf(e.which, Triggers + e.axis);
    const bool down = triggersDown_.count(pointer) > 0;
    // A pull to 17000 presses, easing back to 12000 changes nothing, and 8000 lets go.
    if (!down && e.value >= TriggerPress) {
        // Marked as down even when nothing gets pressed, so a trigger held in does not try again
        // on every axis event.
        triggersDown_.insert(pointer);
        pressMapped(scene, input, paths, pointer);
    } else if (down && e.value <= TriggerRelease) {
        triggersDown_.erase(pointer);
        input.release(pointer);
    }
}

}  // namespace engine
