#pragma once
// The laid-out place of one UI object for this frame.
#include <SDL.h>

#include "ui/Affine2.hpp"

namespace engine {

class Canvas;

struct UINode {
    Vec2 rectMin, rectSize;  // the element's rectangle in its own frame (origin at the pivot)
    Affine2 toScreen;        // own frame -> screen pixels
    Canvas* canvas = nullptr;
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};  // screen rectangle drawing and hits are cut to, when clipped

    Vec2 localCorner(int i) const {  // 0 bottom-left, 1 bottom-right, 2 top-right, 3 top-left
        return {rectMin.x + ((i == 1 || i == 2) ? rectSize.x : 0),
                rectMin.y + ((i >= 2) ? rectSize.y : 0)};
    }
    Vec2 screenCorner(int i) const { return toScreen.apply(localCorner(i)); }
    Vec2 screenCenter() const { return toScreen.apply(rectMin + rectSize * 0.5f); }
    bool contains(Vec2 screen) const;
    // The screen rectangle that bounds the element.
    SDL_Rect screenBounds() const;
};

}  // namespace engine
