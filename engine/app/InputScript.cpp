/*
 * Plays scripted key presses and gamepad actions by frame number. parse turns a comma-separated
 * list into steps sorted by frame, and beginFrame runs those whose frame equals a counter it then
 * advances. Keys are pushed as SDL events, while pad steps act on virtual joysticks kept in pads_.
 * A pad's number is its place in that list, so an attach step has to run before the steps that use
 * its pad.
 */
#include "app/InputScript.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/Log.hpp"

namespace engine {

namespace {
using Step = InputScript::Step;

// The triggers are the axes a script may use: a step is either down or up, and padControl refuses
// the sticks.
bool isTrigger(SDL_GameControllerAxis a) {
    return a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

// The pad's name part of an action ("a", "righttrigger"), with its kind.
bool padControl(const std::string& name, Step& step) {
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b != SDL_CONTROLLER_BUTTON_INVALID) {
        step.kind = Step::Kind::PadButton;
        step.control = b;
        return true;
    }
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID || !isTrigger(a)) return false;
    step.kind = Step::Kind::PadTrigger;
    step.control = a;
    return true;
}

// Digits only, so a sign is refused before from_chars sees it and what is left to fail there is a
// number too big for a long. The empty test is needed because all_of is true for empty text.
bool wholeNumber(const std::string& text, long& out) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Takes the item apart from the outside in: the frame, the pad number, the sign, then the name.
// "120:+a@1" becomes frame 120, pad 1, Down and button "a". `step` may be half filled when this
// returns false.
bool parseStep(std::string item, bool pads, Step& step, std::string& error) {
    auto colon = item.find(':');
    if (colon == std::string::npos || !wholeNumber(item.substr(0, colon), step.frame)) {
        error = "'" + item + "' is not FRAME:ACTION";
        return false;
    }
    if (step.frame > InputScript::MaxFrame) {
        error = "'" + item + "': frames go up to " + std::to_string(InputScript::MaxFrame);
        return false;
    }
    std::string action = item.substr(colon + 1);
    auto at = action.rfind('@');
    // For keys an '@' stays part of the name.
    if (pads && at != std::string::npos) {
        long pad = 0;
        if (!wholeNumber(action.substr(at + 1), pad) || pad > 64) {
            error = "'" + item + "': @ needs a pad number";
            return false;
        }
        step.pad = int(pad);
        action = action.substr(0, at);
    }
    // Without a sign step.press keeps its default; parse then splits a Tap into two steps.
    if (!action.empty() && (action[0] == '+' || action[0] == '-')) {
        step.press = action[0] == '+' ? Step::Press::Down : Step::Press::Up;
        action = action.substr(1);
    }
    // Tested before the names of buttons and triggers. The pad number still counts here:
    // "300:detach@1" unplugs pad 1.
    if (pads && (action == "attach" || action == "detach")) {
        step.kind = action == "attach" ? Step::Kind::Attach : Step::Kind::Detach;
        return true;
    }
    if (pads ? padControl(action, step)
             : (step.key = SDL_GetKeyFromName(action.c_str())) != SDLK_UNKNOWN)
        return true;
    error = "'" + item + "': unknown " + (pads ? "gamepad button or trigger" : "key") + " '" +
            action + "'";
    return false;
}
}  // namespace

bool InputScript::parse(const std::string& text, bool pads, std::vector<Step>& out,
                        std::string& error) {
    std::vector<Step> steps;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        Step step;
        if (!parseStep(item, pads, step, error)) return false;
        steps.push_back(step);
        // A tap becomes a Down at its own frame and an Up TapFrames later, so run never has to
        // handle Tap. Plugging in and unplugging have no second half.
        if (step.press == Step::Press::Tap && step.kind != Step::Kind::Attach &&
            step.kind != Step::Kind::Detach) {
            steps.back().press = Step::Press::Down;
            step.press = Step::Press::Up;
            step.frame += TapFrames;
            steps.push_back(step);
        }
    }
    // getline gives no empty item after a trailing comma, so that is checked on the text itself.
    // Empty text leaves no steps, and testing that first keeps back() off an empty string.
    if (steps.empty() || text.back() == ',') {
        error = "an empty step";
        return false;
    }
    // The releases of taps were added out of order. A stable sort keeps steps of one frame as
    // written, so "10:attach,10:+a" plugs the pad in before pressing its button.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    out = std::move(steps);
    return true;
}

InputScript::InputScript(std::vector<Step> steps) : steps_(std::move(steps)) {}

InputScript::~InputScript() {
    // The pads are closed before the subsystem they belong to is shut down; detach skips slots
    // that are already empty.
    for (std::size_t i = 0; i < pads_.size(); ++i) detach(int(i));
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputScript::beginFrame(Scene&) {
    // Goes through the whole list each frame; steps that share a frame run in list order.
    for (const Step& step : steps_)
        if (step.frame == frame_) run(step);
    ++frame_;
}

void InputScript::run(const Step& step) {
    switch (step.kind) {
        case Step::Kind::Key:
            key(step.key, step.press == Step::Press::Down);
            return;
        case Step::Kind::Attach:
            attach();
            return;
        case Step::Kind::Detach:
            detach(step.pad);
            return;
        // Pad buttons and triggers. Whatever is not Down counts as a release.
        default:
            setControl(step, step.press == Step::Press::Down);
            return;
    }
}

void InputScript::key(SDL_Keycode sym, bool down) {
    Uint16 bit = 0;
    switch (sym) {
        case SDLK_LALT:
            bit = KMOD_LALT;
            break;
        case SDLK_RALT:
            bit = KMOD_RALT;
            break;
        case SDLK_LSHIFT:
            bit = KMOD_LSHIFT;
            break;
        case SDLK_RSHIFT:
            bit = KMOD_RSHIFT;
            break;
        case SDLK_LCTRL:
            bit = KMOD_LCTRL;
            break;
        case SDLK_RCTRL:
            bit = KMOD_RCTRL;
            break;
        default:
            break;
    }
    // Updated before the event is built, so pressing left Shift already carries KMOD_LSHIFT and
    // letting it go no longer does. Other keys have no bit and carry the modifiers held by the
    // script at that moment.
    mods_ = down ? Uint16(mods_ | bit) : Uint16(mods_ & ~bit);
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mods_;
    SDL_PushEvent(&e);
}

void InputScript::attach() {
    // Started with the first pad and given back once in the destructor. If it cannot start, no
    // slot is added to pads_.
    if (!ownsSubsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            log(std::string("input script: no gamepads: ") + SDL_GetError());
            return;
        }
        ownsSubsystem_ = true;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Scripted pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!pad) log(std::string("input script: no virtual pad: ") + SDL_GetError());
    // A virtual trigger reads its axis over the whole range: the lowest value is let go.
    for (int axis : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        if (pad) SDL_JoystickSetVirtualAxis(pad, axis, SDL_JOYSTICK_AXIS_MIN);
    // A pad that failed to open still takes a slot, as null, so the pads after it keep the numbers
    // the script expects.
    pads_.push_back(pad);
}

// Does nothing for a number out of range or a pad already gone. The slot is emptied rather than
// erased, so the other pads keep their numbers.
void InputScript::detach(int pad) {
    if (pad < 0 || std::size_t(pad) >= pads_.size() || !pads_[std::size_t(pad)]) return;
    SDL_Joystick* j = pads_[std::size_t(pad)];
    // Read before the close, after which the handle is no longer valid. Detaching wants a device
    // index, and those shift as devices come and go, so the index is looked up by this id.
    SDL_JoystickID id = SDL_JoystickInstanceID(j);
    SDL_JoystickClose(j);
    pads_[std::size_t(pad)] = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void InputScript::setControl(const Step& step, bool down) {
    // A step for a pad that is not there is logged and skipped, and the run goes on.
    if (step.pad < 0 || std::size_t(step.pad) >= pads_.size() || !pads_[std::size_t(step.pad)]) {
        log("input script: frame " + std::to_string(step.frame) + ": no pad " +
            std::to_string(step.pad) + " is plugged in");
        return;
    }
    SDL_Joystick* j = pads_[std::size_t(step.pad)];
    // A trigger goes from one end of its axis to the other, with its rest at the minimum that
    // attach also sets.
    if (step.kind == Step::Kind::PadButton)
        SDL_JoystickSetVirtualButton(j, step.control, down ? SDL_PRESSED : SDL_RELEASED);
    else
        SDL_JoystickSetVirtualAxis(j, step.control,
                                   down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN);
}

}  // namespace engine
