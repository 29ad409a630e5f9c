#pragma once
// Triangles made safe for SDL to rasterise. SDL's software renderer works in fixed point with
// 32-bit products: a corner far off the screen overflows them, and so does a textured triangle
// whose area times its texture's size is large (a filled image of a few hundred pixels on a
// 5000-pixel screen read outside its texture and crashed). Triangles reaching far past the
// screen are cut to it; in software, textured ones too large for that product are halved until
// they fit. Both are exact: texture and colour are interpolated along straight edges.
#include <vector>

#include <SDL.h>

namespace engine {

struct ScreenTriangles {
    int width = 0, height = 0;                // the target's drawn area; triangles are cut to it
    int textureWidth = 0, textureHeight = 0;  // 0: untextured
    bool software = false;                    // SDL's software renderer rasterises them

    // Rewrites `vertices` and `indices` (a list of triangles) when any needs it; a triangle with
    // a corner that is not a finite number is left out.
    void fit(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) const;

    // Whether SDL's software renderer can fill this triangle from its texture as it is.
    bool fitsFixedPoint(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const;
    // Whether every corner lies near enough the screen for SDL's arithmetic.
    bool nearScreen(const SDL_Vertex& v) const;

  private:
    void add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
             std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, int depth) const;
};

}  // namespace engine
