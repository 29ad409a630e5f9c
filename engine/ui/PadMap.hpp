#pragma once
// Gamepad controls that press UI controls, from content/settings/padmap.json:
//   {"buttons": {"a": ["GameCanvas/Pedals/Gas"], "start": "GameCanvas/PauseButton"},
//    "triggers": {"righttrigger": "GameCanvas/Pedals/Gas"}}
// Names are SDL's game controller names ("a", "b", "x", "y", "start", "lefttrigger",
// "righttrigger"); each lists object paths, and a press goes to the first one a finger could press
// there and then (shown and not covered), so one button can drive a pedal in play and a panel's
// button while the panel covers the pedals.
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

namespace engine {

class PadMap {
  public:
    // Throws ContentError for unknown names or malformed entries.
    static PadMap fromJson(const nlohmann::json& doc, const std::string& file = "padmap");
    // The content's pad map; empty (and a log line) when the file is missing or broken.
    static PadMap fromContent();

    // nullptr for a control that presses nothing.
    const std::vector<std::string>* button(SDL_GameControllerButton b) const;
    const std::vector<std::string>* trigger(SDL_GameControllerAxis a) const;

  private:
    std::map<SDL_GameControllerButton, std::vector<std::string>> buttons_;
    std::map<SDL_GameControllerAxis, std::vector<std::string>> triggers_;
};

}  // namespace engine
