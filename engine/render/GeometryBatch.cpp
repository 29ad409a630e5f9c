/*
 * Gathers indexed triangles and submits them in one call. At draw time the lists are first fitted
 * to the viewport, in place, and then emptied, so a batch is filled anew for each draw.
 */
#include "render/GeometryBatch.hpp"

#include "render/ScreenTriangles.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

// Both triangles share corner 0: with base 8 they are 8, 9, 10 and 8, 10, 11.
void GeometryBatch::quad(const Vec2 corners[4], const Vec2 uvs[4], SDL_Color color) {
    int base = vertex(corners[0], color, uvs[0]);
    for (int i = 1; i < 4; ++i) vertex(corners[i], color, uvs[i]);
    triangle(base, base + 1, base + 2);
    triangle(base, base + 2, base + 3);
}

void GeometryBatch::draw(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!empty() && renderer) {
        ScreenTriangles screen;
        SDL_Rect view{};
        SDL_RenderGetViewport(renderer, &view);
        screen.width = view.w;
        screen.height = view.h;
        if (texture)
            SDL_QueryTexture(texture, nullptr, nullptr, &screen.textureWidth,
                             &screen.textureHeight);
        screen.software = isSoftwareRenderer(renderer);
        screen.fit(vertices_, indices_);
        if (!indices_.empty())
            SDL_RenderGeometry(renderer, texture, vertices_.data(), int(vertices_.size()),
                               indices_.data(), int(indices_.size()));
    }
    // Also runs when nothing was submitted, or leftovers would join the next draw.
    clear();
}

}  // namespace engine
