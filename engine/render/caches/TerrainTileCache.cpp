#include "render/caches/TerrainTileCache.hpp"

#include <cstring>

#include <algorithm>
#include <cmath>

#include "core/SceneObject.hpp"
#include "render/Fingerprint.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"
#include "render/TerrainRenderer.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

namespace {
// Tiles sit on a grid in the terrain's own space, which is only a shifted world space when the
// object is neither turned nor scaled.
bool shiftedOnly(const SceneObject& o) {
    Vec3 s = o.lossyScale();
    return std::abs(std::remainder(o.eulerZ(), 360.0f)) < 1e-3f && std::abs(s.x - 1) < 1e-4f &&
           std::abs(s.y - 1) < 1e-4f;
}

// The highest surface point over local x0..x1, counting the segments that cross either end. The
// points run left to right, so a long track's are not all walked for every tile.
float highestBetween(const std::vector<Vec2>& points, float x0, float x1) {
    auto byX = [](const Vec2& p, float x) { return p.x < x; };
    std::size_t i = std::lower_bound(points.begin(), points.end(), x0, byX) - points.begin();
    float high = -INFINITY;
    for (i = i > 0 ? i - 1 : 0; i + 1 < points.size() && points[i].x <= x1; ++i)
        high = std::max({high, points[i].y, points[i + 1].y});
    return high;
}
}  // namespace

namespace {
// Opaque tiles in the screen's format are copied byte for byte; other formats are converted on
// every copy.
Uint32 screenFormat(SDL_Renderer* renderer) {
    SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
    Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32(SDL_PIXELFORMAT_RGB888);
    return format == SDL_PIXELFORMAT_RGB888 ? format : Uint32(SDL_PIXELFORMAT_ARGB8888);
}
}  // namespace

TerrainTileCache::TerrainTileCache(SDL_Renderer* renderer)
    : renderer_(renderer), opaqueFormat_(screenFormat(renderer)) {}

TerrainTileCache::~TerrainTileCache() {
    for (auto& [terrain, e] : entries_) clear(e);
}

std::uint64_t TerrainTileCache::shapeOf(const TerrainRenderer& t, Entry& e) {
    // A long track has tens of thousands of points: comparing them with the last frame's copy
    // costs a fraction of fingerprinting them again, and they hardly ever change.
    const std::size_t bytes = t.points.size() * sizeof(Vec2);
    if (e.pointsSeen.size() != t.points.size() ||
        (bytes > 0 && std::memcmp(e.pointsSeen.data(), t.points.data(), bytes) != 0)) {
        Fingerprint points;
        points.bytes(t.points.data(), bytes);
        e.pointsSeen = t.points;
        e.pointsPrint = points.value;
    }
    Fingerprint f;
    f.add(e.pointsPrint);
    f.add(t.fillPicture);
    f.add(t.bottom);
    f.add(t.fillTop);
    f.add(t.fillBottom);
    f.add(t.textureWidth);
    f.add(t.edgeWidth);
    f.add(t.edgeColor);
    f.add(t.edgeShade);
    f.add(t.lineWidth);
    f.add(t.lineColor);
    Vec3 at = t.object().position();
    f.add(at.x);
    f.add(at.y);
    return f.value;
}

bool TerrainTileCache::settled(Entry& e, const Key& key) {
    if (key == e.key) return true;
    if (key == e.pending) {
        ++e.pendingFrames;
    } else {
        e.pending = key;
        e.pendingFrames = 1;
    }
    if (e.pendingFrames < SettleFrames) return false;
    clear(e);
    e.key = key;
    return true;
}

void TerrainTileCache::clear(Entry& e) {
    for (auto& [at, t] : e.tiles) t.release();
    e.tiles.clear();
}

bool TerrainTileCache::draw(RenderContext& ctx, TerrainRenderer& terrain) {
    const SceneObject& o = terrain.object();
    if (!renderer_ || broken_ || terrain.points.size() < 2 || !shiftedOnly(o)) return false;
    Entry& e = entries_[&terrain];
    e.lastDrawn = frame_;
    if (!settled(e, {shapeOf(terrain, e), ctx.view.pixelsPerUnit})) return false;
    const CameraView& v = ctx.view;
    float tile = TileSize / v.pixelsPerUnit;
    Vec2 origin = o.position().xy();
    // Whole-pixel placement: every tile then lands exactly next to its neighbours.
    Vec2 at = v.worldToScreen(origin);
    int ox = int(std::lround(at.x)), oy = int(std::lround(at.y));
    float x0 = std::max(v.center.x - v.halfWidth() - origin.x, terrain.points.front().x);
    float x1 = std::min(v.center.x + v.halfWidth() - origin.x, terrain.points.back().x);
    float y0 = std::max(v.center.y - v.halfHeight() - origin.y, terrain.bottom);
    float y1 = v.center.y + v.halfHeight() - origin.y;
    int i0 = int(std::floor(x0 / tile)), i1 = int(std::floor(x1 / tile));
    int j0 = int(std::floor(y0 / tile)), j1 = int(std::floor(y1 / tile));
    for (int j = j0; j <= j1 && x0 < x1 && y0 < y1; ++j)
        for (int i = i0; i <= i1; ++i) {
            Tile& t = tileAt(ctx, terrain, e, i, j);
            if (broken_) return false;
            t.lastUsed = frame_;
            int x = ox + i * TileSize, y = oy - (j + 1) * TileSize;
            if (t.edge) copyParts(renderer_, t.edge, t.solid, t.blended, x, y + t.edgeTop);
            SDL_Rect ground{x, y + t.groundTop, TileSize, TileSize - t.groundTop};
            if (t.ground) renderCopy(renderer_, t.ground, nullptr, &ground);
        }
    e.lastTiled = frame_;
    return true;
}

TerrainTileCache::Tile& TerrainTileCache::tileAt(RenderContext& ctx, TerrainRenderer& terrain,
                                                 Entry& e, int i, int j) {
    auto [it, made] = e.tiles.try_emplace({i, j});
    if (made) makeTile(ctx, terrain, e, i, j, it->second);
    return it->second;
}

void TerrainTileCache::makeTile(RenderContext& ctx, TerrainRenderer& terrain, Entry& e, int i,
                                int j, Tile& made) {
    float ppu = ctx.view.pixelsPerUnit, tile = TileSize / ppu;
    float xa = i * tile, xb = xa + tile, ya = j * tile, yb = ya + tile;
    // Mitred bands reach at most three widths from the surface.
    float reach = 3 * std::max(terrain.edgeWidth, terrain.lineWidth) + 2 / ppu;
    if (ya > highestBetween(terrain.points, xa - reach, xb + reach) + reach || yb < terrain.bottom)
        return;
    const FillTexture* fill = fillOf(ctx, terrain, e);
    if (broken_) return;
    pixels_.resize(std::size_t(TileSize) * TileSize);
    TerrainTilePainter::paint(terrain, fill, {xa, ya}, ppu, TileSize, pixels_.data());
    // The first row with anything in it and the first from which every row is solid.
    int top = TileSize, solidFrom = TileSize;
    for (int y = TileSize - 1; y >= 0; --y) {
        bool any = false, all = true;
        for (int x = 0; x < TileSize; ++x) {
            Uint32 a = pixels_[std::size_t(y) * TileSize + x] >> 24;
            any = any || a != 0;
            all = all && a == 255;
        }
        if (any) top = y;
        if (all && solidFrom == y + 1) solidFrom = y;
    }
    if (top == TileSize) return;
    made.edgeTop = top;
    made.groundTop = solidFrom;
    if (solidFrom > top) {
        // Most of the rows along the surface are solid ground too, which need not be blended.
        findAlphaParts(
            reinterpret_cast<const Uint8*>(pixels_.data() + std::size_t(top) * TileSize) + 3,
            TileSize * 4, TileSize, solidFrom - top, made.solid, made.blended);
        made.edge = upload(SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, top, solidFrom - top);
    }
    if (solidFrom < TileSize)
        made.ground = upload(opaqueFormat_, SDL_BLENDMODE_NONE, solidFrom, TileSize - solidFrom);
    // No textures here: terrain is drawn directly.
    broken_ = (solidFrom > top && !made.edge) || (solidFrom < TileSize && !made.ground);
}

void TerrainTileCache::Tile::release() {
    if (edge) SDL_DestroyTexture(edge);
    if (ground) SDL_DestroyTexture(ground);
    edge = ground = nullptr;
}

SDL_Texture* TerrainTileCache::upload(Uint32 format, SDL_BlendMode mode, int first, int rows) {
    const Uint32* from = pixels_.data() + std::size_t(first) * TileSize;
    SDL_Texture* texture = makeTexture(renderer_, format, TileSize, rows, from, TileSize * 4);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

const FillTexture* TerrainTileCache::fillOf(RenderContext& ctx, const TerrainRenderer& terrain,
                                            Entry& e) {
    if (terrain.fillPicture.empty() || !ctx.pictures) return nullptr;
    // A picture that cannot be had is left out of the fill, as when drawing directly.
    const Picture* pic = ctx.pictures->get(terrain.fillPicture);
    if (!pic || !pic->texture || pic->textureWidth < 1 || pic->textureHeight < 1) return nullptr;
    if (e.fillName == terrain.fillPicture) return &e.fill;
    // Read back once through a texture of our own: a picture's texture keeps no pixels we can
    // reach.
    const int w = pic->textureWidth, h = pic->textureHeight;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    e.fill.pixels.assign(std::size_t(w) * h, 0);
    bool read = copy && SDL_SetRenderTarget(renderer_, copy) == 0;
    if (read) {
        SDL_SetTextureBlendMode(pic->texture, SDL_BLENDMODE_NONE);
        read = SDL_RenderCopy(renderer_, pic->texture, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                    e.fill.pixels.data(), w * 4) == 0;
        SDL_SetTextureBlendMode(pic->texture,
                                pic->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, previous);
    }
    if (copy) SDL_DestroyTexture(copy);
    if (!read) {
        e.fill = {};
        broken_ = true;
        return nullptr;
    }
    e.fill.width = w;
    e.fill.height = h;
    e.fill.opaque = pic->opaque;
    e.fillName = terrain.fillPicture;
    return &e.fill;
}

void TerrainTileCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.lastDrawn < frame_ - KeepFrames) {
            clear(e);
            it = entries_.erase(it);
            continue;
        }
        for (auto tile = e.tiles.begin(); tile != e.tiles.end();) {
            if (tile->second.lastUsed >= frame_ - KeepFrames) {
                ++tile;
                continue;
            }
            tile->second.release();
            tile = e.tiles.erase(tile);
        }
        ++it;
    }
}

bool TerrainTileCache::drewFromTiles(const TerrainRenderer* terrain) const {
    auto it = entries_.find(terrain);
    return it != entries_.end() && it->second.lastTiled == frame_ - 1;
}

std::size_t TerrainTileCache::tileCount() const {
    std::size_t n = 0;
    for (auto& [terrain, e] : entries_)
        for (auto& [at, t] : e.tiles) n += !t.empty();
    return n;
}

}  // namespace engine
