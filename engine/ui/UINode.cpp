/*
 * Tests points against a laid-out element and finds its pixel bounds, both through its transform,
 * so turned and scaled elements work too.
 */
#include "ui/UINode.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

bool UINode::contains(Vec2 screen) const {
    // The clip excludes its right and bottom edges, so an empty clip contains no point.
    if (clipped && !(screen.x >= clip.x && screen.x < clip.x + clip.w && screen.y >= clip.y &&
                     screen.y < clip.y + clip.h))
        return false;
    Vec2 p = toScreen.inverse().apply(screen);
    return p.x >= rectMin.x && p.x <= rectMin.x + rectSize.x && p.y >= rectMin.y &&
           p.y <= rectMin.y + rectSize.y;
}

SDL_Rect UINode::screenBounds() const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = screenCorner(i);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
    }
    // Rounds outwards: 10.2 to 20.1 becomes x = 10 with width 11.
    int ix = int(std::floor(x0)), iy = int(std::floor(y0));
    return {ix, iy, int(std::ceil(x1)) - ix, int(std::ceil(y1)) - iy};
}

}  // namespace engine
