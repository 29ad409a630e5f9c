#pragma once
// A track's ground: a filled strip under a polyline, with a grass band and a line along its top.
// Scene fields:
//   "points"       the top edge, left to right, in the object's local space
//   "bottom"       local y of the strip's flat bottom (= -10)
//   "fillTop", "fillBottom"   colours of the fill from the surface down (a vertex gradient)
//   "fillPicture"  optional texture across the fill: repeats every "textureWidth" world units
//                  along x and spans the height from the track's highest point to the bottom
//   "edgeWidth", "edgeColor", "edgeShade"  the grass band under the surface (colour at the top and
//                  at the band's lower side)
//   "lineWidth", "lineColor"  a line along the very top (width 0 = none)
// Defaults to the sorting layer "Terrain" and render queue 3000, like fluid surfaces. Drawn from
// texture tiles made once per zoom (see TerrainTileCache and TerrainTilePainter).
#include <string>
#include <vector>

#include "core/Registry.hpp"
#include "render/ColorUtil.hpp"
#include "render/Renderer.hpp"

namespace engine {

struct Picture;
class ScreenCover;

class TerrainRenderer : public Renderer {
    TT_COMPONENT(TerrainRenderer)
  public:
    TerrainRenderer() { sortingLayer = "Terrain"; }
    void fields(FieldVisitor& v) override;
    // From the render context's tile cache when it has one, else directly.
    void draw(RenderContext& ctx) override;
    // Draws the strip into the current target without the tile cache (whose tiles look the same).
    void drawDirect(RenderContext& ctx);
    void describe(RenderContext& ctx, DrawKey& key) override;
    // The first screen row from which this ground hides everything behind it across the whole
    // screen (its fill is opaque, reaches the bottom and spans the width); the screen's height
    // when it hides no full row.
    int coversFrom(RenderContext& ctx) const;
    // Hides in `cover` the rows this ground covers in each strip of the screen `strip` pixels
    // wide, counted from its left edge: under a sloping ground the rows it hides in one strip
    // would be drawn for nothing if only those hidden across the whole screen were left out.
    void coverScreen(RenderContext& ctx, ScreenCover& cover, int strip) const;

    // Number of triangles the last direct draw submitted (benchmarks, tests).
    std::size_t lastTriangleCount() const { return lastTriangles_; }

    std::vector<Vec2> points;
    float bottom = -10;
    Color fillTop{0.55f, 0.38f, 0.22f, 1};
    Color fillBottom{0.32f, 0.2f, 0.12f, 1};
    std::string fillPicture;
    float textureWidth = 4;
    float edgeWidth = 0.35f;
    Color edgeColor{0.42f, 0.75f, 0.25f, 1};
    Color edgeShade{0.26f, 0.55f, 0.17f, 1};
    float lineWidth = 0.06f;
    Color lineColor{0.62f, 0.9f, 0.38f, 1};

    // The fill's colour and texture row by local height.
    struct FillShade {
        float high, depth;
        Color top, bottom;
        // Held inside 0..1: SDL refuses a whole textured batch for one coordinate a rounding step
        // outside it.
        float vAt(float y) const { return clamp01((high - y) / depth); }
        SDL_Color colorAt(float y) const { return toSdl(lerpColor(top, bottom, vAt(y))); }
    };
    FillShade fillShade() const;
    // The texture's repeat width over `span` units: 0 without a texture, and never so narrow that
    // the span would need more than a few thousand repeats (a tiny textureWidth in a file).
    float repeatWidth(bool textured, float span) const;

  private:
    // Whether the fill is opaque, lies flat under a plain move and reaches the screen's foot.
    bool hidesBehind(RenderContext& ctx) const;
    // The first row hidden in every screen column [left, right), given hidesBehind.
    int coversFrom(RenderContext& ctx, int left, int right) const;
    void drawFill(RenderContext& ctx, const std::vector<Vec2>& top);
    void drawBlock(RenderContext& ctx, const Picture* pic, const FillShade& shade, float x0,
                   float x1, float cut);
    void drawBand(RenderContext& ctx, const std::vector<Vec2>& top, float upper, float lower,
                  Color upperColor, Color lowerColor);
    std::size_t lastTriangles_ = 0;
};

}  // namespace engine
