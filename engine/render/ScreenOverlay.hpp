#pragma once
// Something the display draws over the whole frame, after the canvases, and that sees window
// events before the UI input does (the advertising placeholders).
#include <SDL.h>

namespace engine {

struct RenderContext;

class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    // True when the overlay took the event, so nothing below it sees it.
    virtual bool handleEvent(const SDL_Event&) { return false; }
    virtual void draw(RenderContext& ctx, int width, int height) = 0;
};

}  // namespace engine
