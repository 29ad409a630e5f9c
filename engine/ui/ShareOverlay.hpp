#pragma once
// The desktop stand-in of the phone's share sheet, drawn over everything while a share is open:
// the chooser's title, the shared text and a close button. The close button (mouse or finger)
// and Escape close it; while it is open no press or key reaches the game below.
#include <SDL.h>

#include "core/Math.hpp"
#include "core/System.hpp"
#include "render/ScreenOverlay.hpp"

namespace engine {

class ShareOverlay : public System, public ScreenOverlay {
  public:
    // Where the parts sit on a screen of `width` x `height` pixels.
    struct Layout {
        SDL_FRect card, close;
        static Layout of(int width, int height);
    };

    bool handleEvent(const SDL_Event& e) override;
    void draw(RenderContext& ctx, int width, int height) override;
    void describe(DrawKey& key) override;

    // A press at a screen point while the chooser is open; true when it hit the close button
    // (and closed the chooser).
    static bool pressAt(Vec2 screen, int width, int height);

  private:
    char titleSlot_ = 0, textSlot_ = 0, hintSlot_ = 0;  // one cached label each
};

}  // namespace engine
