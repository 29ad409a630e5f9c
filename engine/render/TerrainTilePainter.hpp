#pragma once
// A terrain tile's pixels made on the CPU: the fill (its texture nearest-sampled and shaded by
// height), the grass band and the line, as the terrain's triangles fill them, pixel centres
// inside. The software renderer's textured triangles cost several milliseconds a tile, and tiles
// are made while driving.
#include <vector>

#include <SDL.h>

#include "core/Math.hpp"

namespace engine {

class TerrainRenderer;

// The fill picture's pixels, ARGB8888 rows packed.
struct FillTexture {
    std::vector<Uint32> pixels;
    int width = 0, height = 0;
    bool opaque = false;
};

class TerrainTilePainter {
  public:
    // Paints the `size` x `size` tile whose lower-left corner is `corner` in the terrain's local
    // space, `pixelsPerUnit` on screen, into `out` (ARGB8888, rows packed, cleared here).
    // `fill`: the texture across the fill, nullptr for plain colours.
    static void paint(const TerrainRenderer& terrain, const FillTexture* fill, Vec2 corner,
                      float pixelsPerUnit, int size, Uint32* out);
};

}  // namespace engine
