/*
 * Builds the caches on one renderer and lends a context raw pointers to three of them, so a set
 * made again needs putInto once more.
 */
#include "render/FrameCaches.hpp"

#include "render/RenderContext.hpp"

namespace engine {

FrameCaches::FrameCaches(SDL_Renderer* renderer, bool software)
    : pictures(renderer, software), tiles(renderer), backdrops(renderer), fills(renderer) {}

void FrameCaches::putInto(RenderContext& ctx) {
    ctx.pictures = &pictures;
    ctx.terrainTiles = &tiles;
    ctx.fills = &fills;
}

void FrameCaches::endFrame() {
    pictures.endFrame();
    tiles.endFrame();
    fills.endFrame();
}

}  // namespace engine
