#pragma once
// The caches the display makes with its renderer and hands to every drawer through the context:
// pictures at their drawn size, terrain tiles, the backdrop and partly filled images. Made again
// when the renderer loses its textures; they go in the reverse order they were made, before the
// renderer that made them.
#include <memory>

#include <SDL.h>

#include "render/caches/BackdropCache.hpp"
#include "render/caches/FillCache.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/caches/TerrainTileCache.hpp"

namespace engine {

struct RenderContext;

struct FrameCaches {
    FrameCaches(SDL_Renderer* renderer, bool software);
    // Puts the caches a drawer reads into `ctx`.
    void putInto(RenderContext& ctx);
    // After a frame is drawn: each frees what it no longer needs.
    void endFrame();

    PictureLibrary pictures;
    TerrainTileCache tiles;
    BackdropCache backdrops;
    FillCache fills;
};

}  // namespace engine
