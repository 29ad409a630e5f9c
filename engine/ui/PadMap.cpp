/*
 * Reads which UI paths each gamepad button and trigger presses, and answers lookups by SDL
 * control. fromJson() runs both sections through the same readSection(), which differs only in the
 * SDL name lookup and the value that means unknown, and leaves the path lists to
 * KeyMap::pathList().
 */
#include "ui/PadMap.hpp"

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "ui/ContentMap.hpp"
#include "ui/KeyMap.hpp"

namespace engine {

namespace {
const nlohmann::json* section(const nlohmann::json& doc, const char* name,
                              const std::string& file) {
    // Both sections are optional: null makes readSection() leave its map empty. The test also has
    // to come before doc[name], which needs the key to exist in a const document.
    if (!doc.contains(name)) return nullptr;
    if (!doc[name].is_object())
        throw ContentError(file + ": " + name + ": expected {\"<name>\": \"<object path>\"}");
    return &doc[name];
}

template <class Control, class Lookup>
void readSection(const nlohmann::json* entries, const std::string& where, Lookup lookup,
                 Control none, std::map<Control, std::vector<std::string>>& out) {
    if (!entries) return;
    for (auto& [name, value] : entries->items()) {
        // SDL's lookup answers `none` for a name it does not know, so a misspelt control stops the
        // load instead of being ignored.
        Control control = lookup(name.c_str());
        if (control == none) throw ContentError(where + ": unknown name '" + excerpt(name) + "'");
        out[control] = KeyMap::pathList(value, where + ": '" + excerpt(name) + "'");
    }
}

bool isTrigger(SDL_GameControllerAxis a) {
    return a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

template <class Control>
const std::vector<std::string>* lookUp(const std::map<Control, std::vector<std::string>>& map,
                                       Control c) {
    // find() adds no entry for an unbound control, as operator[] would. The pointer is into the
    // map and lasts as long as its entry.
    auto it = map.find(c);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

PadMap PadMap::fromJson(const nlohmann::json& doc, const std::string& file) {
    if (!doc.is_object())
        throw ContentError(file + ": expected {\"buttons\": {...}, \"triggers\": {...}}");
    PadMap map;
    readSection(section(doc, "buttons", file), file + ": buttons",
                SDL_GameControllerGetButtonFromString, SDL_CONTROLLER_BUTTON_INVALID, map.buttons_);
    readSection(section(doc, "triggers", file), file + ": triggers",
                SDL_GameControllerGetAxisFromString, SDL_CONTROLLER_AXIS_INVALID, map.triggers_);
    // SDL's axis lookup knows the sticks too, so a name such as "leftx" gets through readSection()
    // and is refused here.
    for (auto& [axis, paths] : map.triggers_)
        if (!isTrigger(axis))
            throw ContentError(file + ": triggers: '" + SDL_GameControllerGetStringForAxis(axis) +
                               "' is a stick, not a trigger");
    return map;
}

PadMap PadMap::fromContent() {
    return mapFromContent<PadMap>("settings/padmap.json", "pad map");
}

const std::vector<std::string>* PadMap::button(SDL_GameControllerButton b) const {
    return lookUp(buttons_, b);
}

const std::vector<std::string>* PadMap::trigger(SDL_GameControllerAxis a) const {
    return lookUp(triggers_, a);
}

}  // namespace engine
