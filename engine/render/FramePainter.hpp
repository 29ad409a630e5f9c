#pragma once
// How a drawer puts a picture on the frame, asked of the renderer's painter instead of the drawer
// knowing which renderer it is: SDL's software renderer copies upright rectangles fast but fills
// triangles, scales and filters slowly, and turns a copy to whole pixels; a GPU the other way
// round. A new drawer asks these questions and needs no knowledge of SDL's blitters.
#include <SDL.h>

namespace engine {

struct Picture;

class FramePainter {
  public:
    virtual ~FramePainter() = default;
    // The painter for a frame drawn by SDL's software renderer, or by an accelerated one.
    static const FramePainter& forRenderer(bool software);

    // How a picture drawn scaled is sampled.
    virtual SDL_ScaleMode scaling() const = 0;
    // The turn, in radians, below which a picture whose corners lie `halfDiagonal` pixels from
    // its centre is drawn straight.
    virtual float straightWithin(float halfDiagonal) const = 0;
    // Whether upright rectangles are copied much faster than triangles are filled: particles are
    // then copied one by one, and the ground below its surface as strips.
    virtual bool copiesBeatTriangles() const = 0;

    // Puts `picture` on the frame at its texture's size, centred on `center`, turned by
    // `degrees` (see straightWithin) and mirrored by `flip`, modulated by `mod`; `screen` is the
    // frame's size. Picks the cheapest of the copies: the picture's solid and clear parts, a
    // plain copy, a mirrored one (only its part on the screen), or a turned one.
    void put(SDL_Renderer* renderer, const Picture& picture, SDL_FPoint center, double degrees,
             SDL_RendererFlip flip, SDL_Color mod, const SDL_Rect& screen) const;

  protected:
    // Whether a turned copy lands on whole pixels too (the software one walks its pixels from
    // there).
    virtual bool turnsOnWholePixels() const = 0;
};

}  // namespace engine
