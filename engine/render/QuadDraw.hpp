#pragma once
// Drawing a textured or plain quad whose corners are already on the screen. Upright quads take
// SDL's blit path (fast in software, linear filtering); turned or squeezed ones go through
// SDL_RenderGeometry.
#include <climits>
#include <vector>

#include <SDL.h>

#include "core/Math.hpp"
#include "render/GeometryBatch.hpp"

namespace engine {

struct Picture;

struct ScreenQuad {
    Vec2 corner[4];  // bottom-left, bottom-right, top-right, top-left on the screen
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
};

// Draws `quad` tinted with `color` (nullptr texture = a plain colour).
void drawQuad(SDL_Renderer* renderer, GeometryBatch& batch, SDL_Texture* texture,
              const ScreenQuad& quad, Color color);

// Copies a picture 1:1 with its top-left at (x, y) in the parts it was cut into (see
// Picture::solidParts): clear parts are left out and solid ones copied without blending, so a
// backdrop's sky and ground cost next to nothing.
void drawPictureParts(SDL_Renderer* renderer, const Picture& picture, int x, int y);
// The same for any texture cut into such parts; only its first `rows` rows when fewer.
void copyParts(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Rect>& solid,
               const std::vector<SDL_Rect>& blended, int x, int y, int rows = INT_MAX);

// Cuts a w x h picture into 64-pixel tiles by what they need: nothing (fully clear), a plain copy
// (fully opaque) or blending, and joins neighbours in a row that need the same. `alpha` is the
// first pixel's alpha byte, pixels 4 bytes apart and rows `pitch` bytes apart.
void findAlphaParts(const Uint8* alpha, int pitch, int w, int h, std::vector<SDL_Rect>& solid,
                    std::vector<SDL_Rect>& blended);

// Copies a picture 1:1 with its top-left at (x, y), mirrored by `flip`, only where it meets
// `screen`: the software renderer mirrors by making a mirrored copy of what it is given on every
// draw, which for a landscape-wide picture is tens of MB.
void copyMirrored(SDL_Renderer* renderer, const Picture& picture, int x, int y,
                  SDL_RendererFlip flip, const SDL_Rect& screen);

// Copies a picture 1:1 into `dst` (its texture's size) turned by `angle` degrees about the
// centre of `dst` and mirrored by `flip`. Only its visible part is given to the renderer: the
// software renderer turns every pixel it is given, clear margins too, on every draw.
void copyTurned(SDL_Renderer* renderer, const Picture& picture, const SDL_FRect& dst, double angle,
                SDL_RendererFlip flip);

}  // namespace engine
