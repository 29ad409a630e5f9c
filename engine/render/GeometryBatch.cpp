/*
 * Turns quads into indexed triangles and submits the collected batch to SDL in one call.
 */
#include "render/GeometryBatch.hpp"

namespace engine {

void GeometryBatch::quad(const Vec2 corners[4], const Vec2 uvs[4], SDL_Color color) {
    int base = vertex(corners[0], color, uvs[0]);
    for (int i = 1; i < 4; ++i) vertex(corners[i], color, uvs[i]);
    // Both triangles share the diagonal from corner 0 to corner 2, so four vertices are enough.
    triangle(base, base + 1, base + 2);
    triangle(base, base + 2, base + 3);
}

void GeometryBatch::draw(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!empty() && renderer)
        SDL_RenderGeometry(renderer, texture, vertices_.data(), int(vertices_.size()),
                           indices_.data(), int(indices_.size()));
    // Emptied even when nothing was submitted, so the next user's indices start at 0 again.
    clear();
}

}  // namespace engine
