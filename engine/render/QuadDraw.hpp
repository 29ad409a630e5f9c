#pragma once
// Drawing a textured or plain quad whose corners are already on the screen. Upright quads take
// SDL's blit path (fast in software, linear filtering); turned or squeezed ones go through
// SDL_RenderGeometry.
#include <SDL.h>

#include "core/Math.hpp"
#include "render/GeometryBatch.hpp"

namespace engine {

struct ScreenQuad {
    Vec2 corner[4];  // bottom-left, bottom-right, top-right, top-left on the screen
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
};

// Draws `quad` tinted with `color` (nullptr texture = a plain colour).
void drawQuad(SDL_Renderer* renderer, GeometryBatch& batch, SDL_Texture* texture,
              const ScreenQuad& quad, Color color);

}  // namespace engine
