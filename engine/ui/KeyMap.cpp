/*
 * Reads key bindings from JSON and answers which object paths a key is bound to. Key names become
 * SDL key codes while loading, so a lookup needs only the code. One bad entry throws and rejects
 * the whole document, which fromContent() turns into an empty map.
 */
#include "ui/KeyMap.hpp"

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "ui/ContentMap.hpp"

namespace engine {

KeyMap KeyMap::fromJson(const nlohmann::json& doc, const std::string& file) {
    KeyMap map;
    if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_object())
        throw ContentError(file + ": expected {\"keys\": {\"<key name>\": \"<object path>\"}}");
    for (auto& [name, value] : doc["keys"].items()) {
        SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        if (key == SDLK_UNKNOWN)
            throw ContentError(file + ": unknown key name '" + excerpt(name) + "'");
        map.bind(key, pathList(value, file + ": key '" + excerpt(name) + "'"));
    }
    return map;
}

// A lone string becomes a list of one. A list keeps its order, and an empty one gives no paths
// without an error.
std::vector<std::string> KeyMap::pathList(const nlohmann::json& value, const std::string& where) {
    std::vector<std::string> paths;
    if (value.is_string()) {
        paths.push_back(value.get<std::string>());
    } else if (value.is_array()) {
        for (auto& p : value) {
            if (!p.is_string()) throw ContentError(where + ": paths are strings");
            paths.push_back(p.get<std::string>());
        }
    } else {
        throw ContentError(where + ": expected a path or a list of paths");
    }
    return paths;
}

KeyMap KeyMap::fromContent() {
    return mapFromContent<KeyMap>("settings/keymap.json", "key map");
}

// nullptr means an unbound key. The result points into this map and must not outlive it.
const std::vector<std::string>* KeyMap::paths(SDL_Keycode key) const {
    auto it = paths_.find(key);
    return it == paths_.end() ? nullptr : &it->second;
}

}  // namespace engine
