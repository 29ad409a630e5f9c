#pragma once
// Scripted keys and gamepads for tests and screenshots (the developer options "--keys SCRIPT"
// and "--pad SCRIPT"). A script is a comma-separated list of FRAME:ACTION, run at the start of
// that frame (counted from the first frame of the run, across scene loads). Keys are sent as
// window key events, named as SDL names them ("Tab", "Return", "Escape", "R", "Left Alt"):
// "+Tab" goes down, "-Tab" up, "Tab" taps (up TapFrames later). Gamepads are SDL virtual game
// controllers, seen by the game as plugged in: "attach" plugs one in, "detach" pulls it out,
// buttons and triggers by SDL's names ("a", "dpdown", "start", "righttrigger") with the same
// "+", "-" and tap forms; "@N" after an action picks the pad attached N-th (from 0, default 0).
#include <string>
#include <vector>

#include <SDL.h>

#include "core/System.hpp"

namespace engine {

class InputScript : public System {
  public:
    static constexpr long TapFrames = 2;
    // The latest frame a step may name: some nineteen days at 60 frames a second. Frame numbers
    // past it would only overflow the steps a tap adds.
    static constexpr long MaxFrame = 100'000'000;

    struct Step {
        long frame = 0;
        enum class Kind { Key, PadButton, PadTrigger, Attach, Detach } kind = Kind::Key;
        enum class Press { Down, Up, Tap } press = Press::Tap;
        SDL_Keycode key = SDLK_UNKNOWN;
        int control = 0;  // an SDL_GameControllerButton or SDL_GameControllerAxis
        int pad = 0;
    };

    // False with a message for a script that cannot run; `pads`: a gamepad script, else keys.
    static bool parse(const std::string& text, bool pads, std::vector<Step>& out,
                      std::string& error);

    explicit InputScript(std::vector<Step> steps);
    ~InputScript() override;
    void beginFrame(Scene& scene) override;

  private:
    void run(const Step& step);
    void key(SDL_Keycode key, bool down);
    void attach();
    void detach(int pad);
    void setControl(const Step& step, bool down);

    std::vector<Step> steps_;
    long frame_ = 0;
    Uint16 mods_ = KMOD_NONE;
    bool ownsSubsystem_ = false;
    std::vector<SDL_Joystick*> pads_;  // in attach order; nullptr once detached
};

}  // namespace engine
