#pragma once
// Desktop keys that press UI controls, from content/settings/keymap.json:
//   {"keys": {"Right": "GameCanvas/Pedals/Gas", "D": ["GameCanvas/Pedals/Gas", "DemoCanvas/Gas"]}}
// Key names are SDL's ("Right", "Left", "A", "Left Shift", "Space", "Escape"); a key may list
// several object paths, the first one found active in the scene is pressed.
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

namespace engine {

class KeyMap {
  public:
    // Throws ContentError for unknown key names or malformed entries.
    static KeyMap fromJson(const nlohmann::json& doc, const std::string& file = "keymap");
    // The content's key map; empty (and a log line) when the file is missing or broken.
    static KeyMap fromContent();
    // A path or a list of paths; `where` (file and entry) names a malformed one.
    static std::vector<std::string> pathList(const nlohmann::json& value, const std::string& where);

    void bind(SDL_Keycode key, std::vector<std::string> paths) { paths_[key] = std::move(paths); }
    // nullptr for a key that presses nothing.
    const std::vector<std::string>* paths(SDL_Keycode key) const;
    bool empty() const { return paths_.empty(); }

  private:
    std::map<SDL_Keycode, std::vector<std::string>> paths_;
};

}  // namespace engine
