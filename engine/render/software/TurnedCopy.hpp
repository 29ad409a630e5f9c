#pragma once
// Turns a picture straight onto the frame of SDL's software renderer. SDL turns a copy by
// rotating the whole picture into a new surface, allocated and cleared on every draw, and then
// blending that surface onto the frame: for the car and the gauge's needle that was a fourteenth
// of a software frame. Here each frame row the turned picture crosses walks only the pixels that
// fall inside the source, picks each one as SDL picks it (nearest, by SDL's own fixed-point
// steps, so the same pixels land in the same places) and blends it into the frame in place.
//
// Taken: what copyHere takes (see SoftwareCopy.hpp), turned and mirrored, sampled at the nearest
// pixel and at its own size. Anything else (a filtered texture, a tint, a scaled copy) goes to
// SDL as before.
#include <SDL.h>

namespace engine {

// SDL_RenderCopyExF, done here when it can be; SDL's return value otherwise. `center` is about
// `dst`'s top-left as with SDL (nullptr: the middle of `dst`).
int renderCopyTurned(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                     const SDL_FRect* dst, double angle, const SDL_FPoint* center,
                     SDL_RendererFlip flip);

}  // namespace engine
