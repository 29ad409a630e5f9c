#pragma once
// Something the display draws over the whole frame, after the canvases, and that sees window
// events before the UI input does (the advertising placeholders).
#include <SDL.h>

#include "render/DrawKey.hpp"

namespace engine {

struct RenderContext;

class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    // True when the overlay took the event, so nothing below it sees it.
    virtual bool handleEvent(const SDL_Event&) { return false; }
    virtual void draw(RenderContext& ctx, int width, int height) = 0;
    // Adds what draw() would show to `key`, so an unchanged frame need not be drawn again; by
    // default an overlay cannot tell.
    virtual void describe(DrawKey& key) { key.cacheable = false; }
};

}  // namespace engine
