#pragma once
// The keyboard's and gamepad's place among the canvas's buttons. Only what a finger could press
// can take the focus: a shown, interactable button that nothing covers at its centre. A direction
// moves it to the nearest such button that way; the first move, or a focus whose button went
// away, starts on the top-left one. A finger or the mouse hides it again, so touch players never
// see it.
#include <vector>

#include <SDL.h>

#include "core/Math.hpp"
#include "core/Ref.hpp"

namespace engine {

class Button;
class Scene;
class UIInputSystem;

class MenuFocus {
  public:
    // Index of the point nearest to `from` in `direction` (screen pixels, y down); -1 when none
    // lies that way. Points off the line count more than points along it.
    static int nearestInDirection(const std::vector<Vec2>& points, Vec2 from, Vec2 direction);

    // Shows the focus, or moves it one button in `direction`.
    void move(Scene& scene, UIInputSystem& input, Vec2 direction);
    // The focused button, when the focus shows and its button can still be pressed; else nullptr.
    Button* focused(Scene& scene, UIInputSystem& input);
    // Shows the focus where it is, or on the top-left button.
    Button* showFocus(Scene& scene, UIInputSystem& input);
    // Puts the focus on `button` and shows it.
    void focusOn(Button& button);
    void hide() { shown_ = false; }
    bool shown() const { return shown_; }

    // Kept by the input system each frame for the ring drawn around the focused button.
    bool ringShown = false;
    SDL_Rect ring{0, 0, 0, 0};

  private:
    struct Candidate {
        Button* button;
        Vec2 centre;
    };
    static std::vector<Candidate> candidates(Scene& scene, UIInputSystem& input);

    Ref<Button> focused_;
    bool shown_ = false;
};

}  // namespace engine
