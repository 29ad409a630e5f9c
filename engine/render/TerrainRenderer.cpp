#include "render/TerrainRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/ContentError.hpp"
#include "core/SceneObject.hpp"
#include "render/ColorUtil.hpp"
#include "render/DrawKey.hpp"
#include "render/DrawnSizes.hpp"
#include "render/FieldFingerprint.hpp"
#include "render/PolylineMath.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"
#include "render/ScreenCover.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/caches/TerrainTileCache.hpp"

namespace engine {

namespace {
constexpr int MaxRepeats = 4096;
// Tracks are a few thousand units long; a point a billion units out would make the fill and its
// tiles grow without end.
constexpr float FarthestPoint = 1e6f;
// Columns of one fill draw: far more than a screen of the densest track, few enough that a
// broken track cannot make one draw allocate without bound.
constexpr std::size_t MaxColumns = 16384;

// SDL's software renderer crashes on the fill of a surface that turns back on itself, so the
// points must run strictly left to right.
void checkPoints(const std::vector<Vec2>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 p = points[i];
        if (!(std::abs(p.x) <= FarthestPoint && std::abs(p.y) <= FarthestPoint))
            throw ContentError("TerrainRenderer.points: point " + std::to_string(i) +
                               " is not within +-1e6");
        if (i > 0 && !(p.x > points[i - 1].x))
            throw ContentError("TerrainRenderer.points: point " + std::to_string(i) +
                               " does not lie right of the one before (x must increase)");
    }
}
}  // namespace

void TerrainRenderer::fields(FieldVisitor& v) {
    Renderer::fields(v);
    v("points", points);
    checkPoints(points);
    v("bottom", bottom);
    v("fillTop", fillTop);
    v("fillBottom", fillBottom);
    v("fillPicture", fillPicture);
    v("textureWidth", textureWidth);
    v("edgeWidth", edgeWidth);
    v("edgeColor", edgeColor);
    v("edgeShade", edgeShade);
    v("lineWidth", lineWidth);
    v("lineColor", lineColor);
    requireDrawnSize("TerrainRenderer.textureWidth", textureWidth);
    requireDrawnSize("TerrainRenderer.edgeWidth", edgeWidth);
    requireDrawnSize("TerrainRenderer.lineWidth", lineWidth);
}

namespace {
// The stretch of local x that can be on screen, so long tracks only submit what is seen.
void visibleRange(const SceneObject& o, const CameraView& view, float& x0, float& x1) {
    float left = view.center.x - view.halfWidth(), right = view.center.x + view.halfWidth();
    float a = o.inverseTransformPoint({left, view.center.y, 0}).x;
    float b = o.inverseTransformPoint({right, view.center.y, 0}).x;
    float margin = std::abs(b - a) * 0.1f + 1.0f;
    x0 = std::min(a, b) - margin;
    x1 = std::max(a, b) + margin;
}

// Plain-colour triangles take the renderer's draw blend mode; blending opaque colours only costs
// time (much of it in software).
void useBlendFor(SDL_Renderer* r, std::initializer_list<Color> colors) {
    bool opaque = true;
    for (Color c : colors) opaque = opaque && c.a >= 1;
    SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

float surfaceAt(const std::vector<Vec2>& top, std::size_t i, float x) {
    Vec2 a = top[i], b = top[i + 1];
    float span = b.x - a.x;
    return span > 1e-6f ? lerp(a.y, b.y, (x - a.x) / span) : a.y;
}
}  // namespace

void TerrainRenderer::draw(RenderContext& ctx) {
    if (ctx.terrainTiles && ctx.terrainTiles->draw(ctx, *this)) return;
    drawDirect(ctx);
}

void TerrainRenderer::drawDirect(RenderContext& ctx) {
    lastTriangles_ = 0;
    if (points.size() < 2) return;
    float x0, x1;
    visibleRange(object(), ctx.view, x0, x1);
    std::size_t first = 0, last = points.size() - 1;
    while (first + 1 < points.size() && points[first + 1].x < x0) ++first;
    while (last > first + 1 && points[last - 1].x > x1) --last;
    std::vector<Vec2> top(points.begin() + first, points.begin() + last + 1);
    if (top.size() < 2) return;
    drawFill(ctx, top);
    if (edgeWidth > 0) drawBand(ctx, top, 0, edgeWidth, edgeColor, edgeShade);
    if (lineWidth > 0)
        drawBand(ctx, top, -lineWidth * 0.5f, lineWidth * 0.5f, lineColor, lineColor);
}

void TerrainRenderer::drawFill(RenderContext& ctx, const std::vector<Vec2>& top) {
    const Picture* pic = fillPicture.empty() ? nullptr : ctx.pictures->get(fillPicture);
    float tile = repeatWidth(pic != nullptr, top.back().x - top.front().x);
    // Column edges: every surface point plus, with a texture, every tile boundary, so each column
    // lies inside one repeat of the texture.
    struct Column {
        float x, y;
    };
    std::vector<Column> cols;
    for (std::size_t i = 0; i + 1 < top.size() && cols.size() < MaxColumns; ++i) {
        cols.push_back({top[i].x, top[i].y});
        if (tile > 0) {
            float k = std::floor(top[i].x / tile) + 1;
            for (float bx = k * tile;
                 bx < top[i + 1].x && bx + tile > bx && cols.size() < MaxColumns; bx += tile)
                cols.push_back({bx, surfaceAt(top, i, bx)});
        }
    }
    cols.push_back({top.back().x, top.back().y});
    FillShade shade = fillShade();
    // Where rectangles are copied faster than triangles are filled, the ground below the lowest
    // visible surface point, a rectangle, is drawn as strips of texture.
    float cut = bottom;
    if (ctx.painter().copiesBeatTriangles() && std::abs(object().eulerZ()) < 1e-3f) {
        float lowest = cols.front().y;
        for (auto& c : cols) lowest = std::min(lowest, c.y);
        cut = std::max(bottom, lowest);
    }
    // Above the strips the triangles reach a pixel into them, so no row between the two is left
    // unfilled.
    float low = cut > bottom ? cut - 1 / ctx.view.pixelsPerUnit : cut;
    GeometryBatch& b = ctx.batch;
    auto vertex = [&](float x, float y, float u) {
        Vec2 at = ctx.view.worldToScreen(object().transformPoint({x, y, 0}).xy());
        b.vertex(at, shade.colorAt(y), {u, shade.vAt(y)});
    };
    // The software renderer maps a texture onto a tall triangle with holes and stray bands, so a
    // textured column is cut into pieces at most this many pixels high.
    constexpr float TexturedPiecePx = 96;
    int vertices = 0;
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
        float ua = 0, ub = 1;
        if (tile > 0) {
            float base = std::floor((cols[i].x + 1e-4f) / tile) * tile;
            // A column ends on a repeat's edge, where the division may come out a hair past 1:
            // SDL then refuses the whole fill, and a tile or the screen is left without ground.
            ua = clamp01((cols[i].x - base) / tile);
            ub = clamp01((cols[i + 1].x - base) / tile);
        }
        float tallest = std::max(cols[i].y, cols[i + 1].y) - low;
        int pieces =
            pic ? std::clamp(int(std::ceil(tallest * ctx.view.pixelsPerUnit / TexturedPiecePx)), 1,
                             64)
                : 1;
        for (int k = 0; k <= pieces; ++k) {
            float t = float(k) / pieces;
            vertex(cols[i].x, lerp(cols[i].y, low, t), ua);
            vertex(cols[i + 1].x, lerp(cols[i + 1].y, low, t), ub);
        }
        for (int k = 0; k < pieces; ++k) {
            int a = vertices + 2 * k;  // left and right at the piece's top, then at its bottom
            b.triangle(a, a + 2, a + 3);
            b.triangle(a, a + 3, a + 1);
        }
        vertices += 2 * (pieces + 1);
    }
    lastTriangles_ += b.triangleCount();
    if (!pic) useBlendFor(ctx.renderer, {fillTop, fillBottom});
    b.draw(ctx.renderer, pic ? pic->texture : nullptr);
    if (cut > bottom) drawBlock(ctx, pic, shade, cols.front().x, cols.back().x, cut);
}

TerrainRenderer::FillShade TerrainRenderer::fillShade() const {
    // Texture and colours are fixed to the world's height, so the fill reads the same however
    // it is cut into triangles and strips.
    float high = points.front().y;
    for (Vec2 p : points) high = std::max(high, p.y);
    return {high, std::max(1e-3f, high - bottom), fillTop, fillBottom};
}

float TerrainRenderer::repeatWidth(bool textured, float span) const {
    if (!textured || !(textureWidth > 0) || !std::isfinite(textureWidth)) return 0;
    return std::isfinite(span) ? std::max(textureWidth, span / MaxRepeats) : 0;
}

void TerrainRenderer::drawBlock(RenderContext& ctx, const Picture* pic, const FillShade& shade,
                                float x0, float x1, float cut) {
    float viewBottom =
        object().inverseTransformPoint({0, ctx.view.center.y - ctx.view.halfHeight(), 0}).y;
    float low = std::max(bottom, viewBottom);
    if (low >= cut) return;
    auto screen = [&](float x, float y) {
        return ctx.view.worldToScreen(object().transformPoint({x, y, 0}).xy());
    };
    float heightPx = screen(x0, low).y - screen(x0, cut).y;
    int strips = std::clamp(int(std::ceil(heightPx / 20.0f)), 1, 48);
    float tile = repeatWidth(pic != nullptr, x1 - x0);
    if (tile <= 0) tile = x1 - x0;
    if (!(tile > 0)) return;
    for (int s = 0; s < strips; ++s) {
        float ya = lerp(cut, low, float(s) / strips), yb = lerp(cut, low, float(s + 1) / strips);
        Color c = lerpColor(shade.top, shade.bottom, clamp01(shade.vAt((ya + yb) * 0.5f)));
        const float first = std::floor(x0 / tile);
        for (int n = 0; n <= MaxRepeats + 1 && (first + n) * tile < x1; ++n) {
            const float k = first + n;
            float xa = std::max(x0, k * tile), xb = std::min(x1, (k + 1) * tile);
            if (xb <= xa) continue;
            ScreenQuad q;
            Vec2 corners[4] = {{xa, yb}, {xb, yb}, {xb, ya}, {xa, ya}};
            for (int i = 0; i < 4; ++i) {
                q.corner[i] = screen(corners[i].x, corners[i].y);
                float u = pic ? clamp01((corners[i].x - k * tile) / tile) : 0;
                q.uv[i] = {u, shade.vAt(corners[i].y)};
            }
            drawQuad(ctx.renderer, ctx.batch, pic ? pic->texture : nullptr, q, c);
        }
    }
}

void TerrainRenderer::drawBand(RenderContext& ctx, const std::vector<Vec2>& top, float upper,
                               float lower, Color upperColor, Color lowerColor) {
    std::vector<Vec2> offsets = mitreOffsets(top, false);
    SDL_Color cu = toSdl(upperColor), cl = toSdl(lowerColor);
    GeometryBatch& b = ctx.batch;
    for (std::size_t i = 0; i < top.size(); ++i) {
        // The left normal of a left-to-right line points up, out of the ground.
        Vec2 hi = top[i] - offsets[i] * upper, lo = top[i] - offsets[i] * lower;
        b.vertex(ctx.view.worldToScreen(object().transformPoint({hi.x, hi.y, 0}).xy()), cu);
        b.vertex(ctx.view.worldToScreen(object().transformPoint({lo.x, lo.y, 0}).xy()), cl);
    }
    for (int i = 0; i + 1 < int(top.size()); ++i) {
        int a = 2 * i;
        b.triangle(a, a + 1, a + 3);
        b.triangle(a, a + 3, a + 2);
    }
    lastTriangles_ += b.triangleCount();
    useBlendFor(ctx.renderer, {upperColor, lowerColor});
    b.draw(ctx.renderer, nullptr);
}

void TerrainRenderer::describe(RenderContext& ctx, DrawKey& key) {
    FieldFingerprint look(key.look);
    fields(look);
    // Where the object's origin and axes land on the screen: its placement and the camera's.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}})
        key.place(ctx.view.worldToScreen(object().transformPoint(p).xy()));
}

bool TerrainRenderer::hidesBehind(RenderContext& ctx) const {
    if (points.size() < 2 || fillTop.a < 1 || fillBottom.a < 1) return false;
    if (!fillPicture.empty()) {
        const Picture* pic = ctx.pictures->get(fillPicture);
        if (!pic || !pic->opaque) return false;
    }
    // Only a plain move keeps the points' order along x and the bottom flat.
    const SceneObject& o = object();
    Vec3 scale = o.lossyScale();
    if (std::abs(o.eulerZ()) > 1e-3f || scale.x <= 0 || scale.y <= 0) return false;
    const CameraView& v = ctx.view;
    return v.worldToScreen(o.transformPoint({points.front().x, bottom, 0}).xy()).y >=
           float(v.height);
}

int TerrainRenderer::coversFrom(RenderContext& ctx, int left, int right) const {
    const CameraView& v = ctx.view;
    const SceneObject& o = object();
    Vec3 scale = o.lossyScale();
    auto screen = [&](Vec2 local) {
        return v.worldToScreen(o.transformPoint({local.x, local.y, 0}).xy());
    };
    // Tiles land on whole pixels, up to half a pixel off in either direction, and the surface's
    // edge is smoothed over a pixel: a pixel more on each side and below.
    auto localX = [&](int column) {
        return (v.screenToWorld({float(column), 0}).x - o.position().x) / scale.x;
    };
    float x0 = localX(left - 1), x1 = localX(right + 1);
    if (points.front().x > x0 || points.back().x < x1) return v.height;
    auto byX = [](const Vec2& p, float x) { return p.x < x; };
    std::size_t i0 = std::lower_bound(points.begin(), points.end(), x0, byX) - points.begin();
    std::size_t i1 = std::lower_bound(points.begin(), points.end(), x1, byX) - points.begin();
    i0 = std::max<std::size_t>(i0, 1);
    i1 = std::clamp<std::size_t>(i1, 1, points.size() - 1);
    float lowest = std::max(screen({x0, surfaceAt(points, i0 - 1, x0)}).y,
                            screen({x1, surfaceAt(points, i1 - 1, x1)}).y);
    for (std::size_t i = i0; i < i1; ++i) lowest = std::max(lowest, screen(points[i]).y);
    return std::clamp(int(std::ceil(lowest)) + 1, 0, v.height);
}

int TerrainRenderer::coversFrom(RenderContext& ctx) const {
    return hidesBehind(ctx) ? coversFrom(ctx, 0, ctx.view.width) : ctx.view.height;
}

void TerrainRenderer::coverScreen(RenderContext& ctx, ScreenCover& cover, int strip) const {
    if (strip < 1 || !hidesBehind(ctx)) return;
    const int w = ctx.view.width, h = ctx.view.height;
    for (int x = 0; x < w; x += strip) {
        int right = std::min(x + strip, w);
        cover.add(x, right, coversFrom(ctx, x, right), h);
    }
}

}  // namespace engine
