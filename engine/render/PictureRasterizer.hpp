#pragma once
// Turns a vector picture description into pixels. The format (content/art/<name>.json):
//
//   {"size": [w, h],            design pixels, y down like an SVG view box
//    "pixelsPerUnit": 100,      for sprites: design pixels per world unit
//    "pivot": [0.5, 0.5],       0..1 from the bottom-left
//    "border": [l, b, r, t],    nine-slice insets for UI panels (design pixels)
//    "shapes": [                painted in order, later shapes on top
//      {"type": "rect", "rect": [x, y, w, h], "radius": r},
//      {"type": "circle", "center": [x, y], "radius": r},
//      {"type": "ellipse", "center": [x, y], "radii": [rx, ry]},
//      {"type": "polygon", "points": [[x, y], ...]},
//      {"type": "polyline", "points": [[x, y], ...], "width": w}      (a stroke only)
//    ]}
//
// Every closed shape takes "fill" and/or "outline": {"color": c, "width": w}; "opacity" scales
// both. A fill or outline colour is "#rrggbb[aa]", or a gradient:
//   {"linear": {"from": [x, y], "to": [x, y], "stops": [[0, "#fff"], [1, "#000"]]}}
//   {"radial": {"center": [x, y], "radius": r, "stops": [...]}}
// Edges are anti-aliased (exact horizontal coverage, four samples vertically).
#include <string>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "render/Picture.hpp"

namespace engine {

class PictureRasterizer {
  public:
    // The picture's sizes, pivot and borders (no texture). Throws ContentError naming `name`.
    static Picture describe(const nlohmann::json& doc, const std::string& name);
    // An RGBA surface of the picture at `scale` texture pixels per design pixel; the caller frees
    // it. Throws ContentError naming `name` and the shape on bad data.
    static SDL_Surface* rasterize(const nlohmann::json& doc, float scale, const std::string& name);
    // Only the columns [left, left + width) of that picture (to its right edge when `width` is
    // negative or reaches past it), each pixel exactly as in the whole picture: pieces made apart
    // meet without a seam. `format` SDL_PIXELFORMAT_BGRA32 gives the software frame's channel
    // order (no conversion before upload); anything else RGBA32.
    static SDL_Surface* rasterizeColumns(const nlohmann::json& doc, float scale,
                                         const std::string& name, int left, int width,
                                         Uint32 format = SDL_PIXELFORMAT_RGBA32);
    // Texture pixels across the picture rasterised at `scale`.
    static int pixelWidth(const Picture& info, float scale);
};

}  // namespace engine
