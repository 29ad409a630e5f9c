#pragma once
// A part of the frame that a layer above drawing adds to the display (the canvases, the particles'
// shared canvas): caches made with the renderer, what it adds to a frame's key, what it draws after
// the world and what it frees at a frame's end. The display knows no more of it than this.
#include <SDL.h>

#include "render/DrawKey.hpp"

namespace engine {

class Scene;
struct RenderContext;

class FramePass {
  public:
    virtual ~FramePass() = default;
    // The renderer in `ctx` was made or made again: what was made with the old one goes, and the
    // pass puts its caches into `ctx`.
    virtual void resetCaches(RenderContext& ctx) = 0;
    // Adds what draw() would show to `key`, so an unchanged frame need not be drawn again.
    virtual void describe(Scene&, RenderContext&, DrawKey&, int /*width*/, int /*height*/) {}
    // Draws over the world, under the overlays.
    virtual void draw(Scene&, RenderContext&, int /*width*/, int /*height*/) {}
    // After the frame is drawn, before it is presented.
    virtual void endFrame() {}
};

}  // namespace engine
