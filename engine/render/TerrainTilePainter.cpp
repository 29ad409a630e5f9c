#include "render/TerrainTilePainter.hpp"

#include <algorithm>
#include <cmath>

#include "render/ColorUtil.hpp"
#include "render/PolylineMath.hpp"
#include "render/TerrainRenderer.hpp"

namespace engine {

namespace {
// Where the tile lies: local x of its left edge and y of its top, and its scale.
struct TileFrame {
    float left, top, ppu;
    int size;
    // Corners land on whole pixels, as SDL's software renderer puts them: tiles then match the
    // terrain drawn directly there.
    Vec2 toPixels(Vec2 local) const {
        return {std::floor((local.x - left) * ppu), std::floor((top - local.y) * ppu)};
    }
};

Uint32 pack(unsigned a, unsigned r, unsigned g, unsigned b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// The colour over what is there. A tile keeps colour and coverage apart (it is blended again when
// copied), so a see-through colour over a clear pixel keeps its own colour, not one darkened by
// its coverage; over a solid pixel this is the renderer's blending.
Uint32 blendOver(Uint32 dst, unsigned r, unsigned g, unsigned b, unsigned a) {
    unsigned keep = (dst >> 24) * (255 - a) / 255;  // what shows through of the pixel before
    unsigned out = a + keep;
    if (out == 0) return 0;
    auto mix = [&](unsigned s, unsigned d) { return (s * a + d * keep + out / 2) / out; };
    return pack(out, mix(r, dst >> 16 & 255), mix(g, dst >> 8 & 255), mix(b, dst & 255));
}

void put(Uint32& dst, bool blend, unsigned r, unsigned g, unsigned b, unsigned a) {
    dst = blend ? blendOver(dst, r, g, b, a) : pack(a, r, g, b);
}

// The points that can reach into the tile, with two more on each side so the band's mitres at
// the tile's edges come out as they do along the whole track.
std::vector<Vec2> pointsNear(const std::vector<Vec2>& points, float x0, float x1) {
    auto byX = [](const Vec2& p, float x) { return p.x < x; };
    std::size_t a = std::lower_bound(points.begin(), points.end(), x0, byX) - points.begin();
    std::size_t b = std::lower_bound(points.begin(), points.end(), x1, byX) - points.begin();
    a = a > 2 ? a - 2 : 0;
    b = std::min(points.size(), b + 2);
    return {points.begin() + a, points.begin() + b};
}

void paintFill(const TerrainRenderer& t, const FillTexture* fill, const std::vector<Vec2>& top,
               const TileFrame& f, Uint32* out) {
    if (top.size() < 2) return;
    const auto shade = t.fillShade();
    const float repeat = t.repeatWidth(fill != nullptr, f.size / f.ppu);
    if (!(repeat > 0)) fill = nullptr;
    // Colour and texture row depend on height alone.
    std::vector<SDL_Color> rowColor(f.size);
    std::vector<int> texRow(f.size);
    for (int py = 0; py < f.size; ++py) {
        float y = f.top - (py + 0.5f) / f.ppu;
        rowColor[py] = shade.colorAt(y);
        if (fill) texRow[py] = std::min(int(shade.vAt(y) * fill->height), fill->height - 1);
    }
    const bool blend = fill ? !fill->opaque : t.fillTop.a < 1 || t.fillBottom.a < 1;
    std::vector<Vec2> surface(top.size());
    std::transform(top.begin(), top.end(), surface.begin(), [&](Vec2 p) { return f.toPixels(p); });
    const int last = std::min(int(f.toPixels({0, t.bottom}).y), f.size);
    // Per column: the first row of ground (none: the tile's height) and the texture's column.
    std::vector<int> firstRow(f.size, f.size), texColumn(f.size, 0);
    std::size_t seg = 0;
    for (int px = 0; px < f.size; ++px) {
        float cx = px + 0.5f;
        if (cx < surface.front().x || cx > surface.back().x) continue;
        while (seg + 2 < surface.size() && surface[seg + 1].x < cx) ++seg;
        Vec2 a = surface[seg], b = surface[seg + 1];
        float sy = b.x > a.x ? lerp(a.y, b.y, (cx - a.x) / (b.x - a.x)) : std::min(a.y, b.y);
        firstRow[px] = std::clamp(int(std::ceil(sy - 0.5f)), 0, f.size);
        if (fill) {
            float x = (f.left + cx / f.ppu) / repeat;
            texColumn[px] = std::min(int((x - std::floor(x)) * fill->width), fill->width - 1);
        }
    }
    // Under the whole surface a row is the one above it again while the texture row and the shade
    // hold, which they do for many rows: the texture is stretched over the track's whole height.
    const int allGround =
        firstRow.empty() ? f.size : *std::max_element(firstRow.begin(), firstRow.end());
    auto sameAsAbove = [&](int py) {
        if (py <= allGround || blend) return false;
        const SDL_Color a = rowColor[py], b = rowColor[py - 1];
        return (!fill || texRow[py] == texRow[py - 1]) && a.r == b.r && a.g == b.g && a.b == b.b &&
               a.a == b.a;
    };
    // Row by row, so the tile and each texture row are walked in order.
    for (int py = 0; py < last; ++py) {
        const SDL_Color c = rowColor[py];
        const Uint32* texels =
            fill ? fill->pixels.data() + std::size_t(texRow[py]) * fill->width : nullptr;
        Uint32* row = out + std::size_t(py) * f.size;
        if (sameAsAbove(py)) {
            std::copy_n(row - f.size, f.size, row);
            continue;
        }
        for (int px = 0; px < f.size; ++px) {
            if (py < firstRow[px]) continue;
            Uint32 s = texels ? texels[texColumn[px]] : 0xffffffffu;
            put(row[px], blend, (s >> 16 & 255) * c.r / 255, (s >> 8 & 255) * c.g / 255,
                (s & 255) * c.b / 255, (s >> 24) * c.a / 255);
        }
    }
}

struct Corner {
    Vec2 at;
    SDL_Color color;
};

float edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A pixel centre on an edge two triangles share belongs to just one of them.
bool owns(float w, Vec2 a, Vec2 b) {
    return w > 0 || (w == 0 && (b.y > a.y || (b.y == a.y && b.x < a.x)));
}

// A triangle with its corners' colours blended across it.
void fillTriangle(Corner a, Corner b, Corner c, bool blend, int size, Uint32* out) {
    float area = edge(a.at, b.at, c.at);
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    if (!(area > 1e-9f)) return;
    int x0 = std::max(0, int(std::floor(std::min({a.at.x, b.at.x, c.at.x}))));
    int x1 = std::min(size - 1, int(std::ceil(std::max({a.at.x, b.at.x, c.at.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.at.y, b.at.y, c.at.y}))));
    int y1 = std::min(size - 1, int(std::ceil(std::max({a.at.y, b.at.y, c.at.y}))));
    auto mix = [&](Uint8 ca, Uint8 cb, Uint8 cc, float wa, float wb, float wc) {
        return unsigned(std::clamp((ca * wa + cb * wb + cc * wc) / area + 0.5f, 0.0f, 255.0f));
    };
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            Vec2 p{px + 0.5f, py + 0.5f};
            float wa = edge(b.at, c.at, p), wb = edge(c.at, a.at, p), wc = edge(a.at, b.at, p);
            if (!owns(wa, b.at, c.at) || !owns(wb, c.at, a.at) || !owns(wc, a.at, b.at)) continue;
            put(out[std::size_t(py) * size + px], blend,
                mix(a.color.r, b.color.r, c.color.r, wa, wb, wc),
                mix(a.color.g, b.color.g, c.color.g, wa, wb, wc),
                mix(a.color.b, b.color.b, c.color.b, wa, wb, wc),
                mix(a.color.a, b.color.a, c.color.a, wa, wb, wc));
        }
}

// The strip from `upper` to `lower` under the surface, cut like the terrain's own triangles.
void paintBand(const std::vector<Vec2>& top, const std::vector<Vec2>& offsets, float upper,
               float lower, Color upperColor, Color lowerColor, const TileFrame& f, Uint32* out) {
    const bool blend = upperColor.a < 1 || lowerColor.a < 1;
    const SDL_Color cu = toSdl(upperColor), cl = toSdl(lowerColor);
    auto hi = [&](std::size_t i) { return Corner{f.toPixels(top[i] - offsets[i] * upper), cu}; };
    auto lo = [&](std::size_t i) { return Corner{f.toPixels(top[i] - offsets[i] * lower), cl}; };
    for (std::size_t i = 0; i + 1 < top.size(); ++i) {
        fillTriangle(hi(i), lo(i), lo(i + 1), blend, f.size, out);
        fillTriangle(hi(i), lo(i + 1), hi(i + 1), blend, f.size, out);
    }
}
}  // namespace

void TerrainTilePainter::paint(const TerrainRenderer& t, const FillTexture* fill, Vec2 corner,
                               float pixelsPerUnit, int size, Uint32* out) {
    std::fill(out, out + std::size_t(size) * size, 0u);
    if (t.points.size() < 2) return;
    const TileFrame f{corner.x, corner.y + size / pixelsPerUnit, pixelsPerUnit, size};
    // A mitred band reaches at most three widths from the surface.
    float reach = 3 * std::max(t.edgeWidth, t.lineWidth) + 2 / pixelsPerUnit;
    std::vector<Vec2> top = pointsNear(t.points, corner.x - reach, f.left + size / f.ppu + reach);
    paintFill(t, fill, top, f, out);
    if (top.size() < 2 || (t.edgeWidth <= 0 && t.lineWidth <= 0)) return;
    std::vector<Vec2> offsets = mitreOffsets(top, false);
    if (t.edgeWidth > 0) paintBand(top, offsets, 0, t.edgeWidth, t.edgeColor, t.edgeShade, f, out);
    if (t.lineWidth > 0)
        paintBand(top, offsets, -t.lineWidth * 0.5f, t.lineWidth * 0.5f, t.lineColor, t.lineColor,
                  f, out);
}

}  // namespace engine
