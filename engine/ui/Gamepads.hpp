#pragma once
// Game controllers through SDL's game controller API, plugged in and out while the game runs,
// several at once. Each button and trigger of each pad is a pointer of its own (PadPointerBase
// and up), pressed through the UI input path like a key: the pad map picks what it presses.
// The D-pad walks the menu focus; A presses the focused button when its own controls press
// nothing there (a panel covers the pedals).
#include <map>
#include <set>

#include <SDL.h>

#include "ui/PadMap.hpp"

namespace engine {

class Scene;
class UIInputSystem;

class Gamepads {
  public:
    static constexpr int PadPointerBase = 1 << 22;
    // A trigger presses past the first value and lets go under the second (no flutter between).
    static constexpr Sint16 TriggerPress = 16000, TriggerRelease = 8000;

    // `watchDevices`: open SDL's controllers now, so that pads plugged in announce themselves;
    // otherwise only once a pad someone else opened them for (an input script's) arrives.
    explicit Gamepads(bool watchDevices = true);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when the event was a controller's.
    bool handleEvent(Scene& scene, UIInputSystem& input, const SDL_Event& event);
    int connected() const { return int(pads_.size()); }
    // The pointer of a pad's button (0 and up) or trigger axis (Triggers and up).
    static int pointerOf(SDL_JoystickID pad, int control);
    static constexpr int Triggers = 32;

    PadMap& map();
    void setMap(PadMap map) {
        map_ = std::move(map);
        mapLoaded_ = true;
    }

  private:
    void added(int deviceIndex);
    void openSubsystem();
    void removed(UIInputSystem& input, SDL_JoystickID pad);
    void button(Scene& scene, UIInputSystem& input, const SDL_ControllerButtonEvent& e, bool down);
    void trigger(Scene& scene, UIInputSystem& input, const SDL_ControllerAxisEvent& e);
    bool pressMapped(Scene& scene, UIInputSystem& input, const std::vector<std::string>* paths,
                     int pointer);

    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::set<int> triggersDown_;
    PadMap map_;
    bool mapLoaded_ = false;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
