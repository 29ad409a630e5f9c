#pragma once
// A picture made into a texture: vector art from content/art/<name>.json rasterised once, or a PNG
// the project made (content/art/<name>.png). Sizes are in design pixels; the texture may hold more
// or fewer pixels when the picture was rasterised for a larger or smaller screen.
#include <vector>

#include <SDL.h>

#include "core/Math.hpp"

namespace engine {

struct Picture {
    SDL_Texture* texture = nullptr;  // owned by the PictureLibrary
    int textureWidth = 0, textureHeight = 0;
    Vec2 designSize;                 // design pixels (= canvas reference pixels in UI)
    float pixelsPerUnit = 100;       // design pixels per world unit, for sprites
    Vec2 pivot{0.5f, 0.5f};          // 0..1 from the bottom-left
    float border[4] = {0, 0, 0, 0};  // nine-slice insets left, bottom, right, top (design px)
    bool opaque = false;             // every pixel opaque: drawn without blending
    // A large picture rasterised at its drawn size with see-through parts, in texture pixels:
    // runs of tiles that are fully opaque (copied without blending) and runs with something to
    // blend; empty tiles are in neither. Both empty: the whole texture is copied.
    std::vector<SDL_Rect> solidParts, blendedParts;
    // A copy made at its drawn size for the software renderer: the texture pixels around
    // everything that is not fully clear (w = 0: the whole texture).
    SDL_Rect visible{0, 0, 0, 0};

    Vec2 worldSize() const { return designSize / pixelsPerUnit; }
    bool hasBorder() const { return border[0] + border[1] + border[2] + border[3] > 0; }
};

}  // namespace engine
