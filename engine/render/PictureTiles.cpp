/*
 * Shows wide pictures as a row of tiles, each rasterised by a background job and kept as a texture
 * while it stays in use. A request through tile() returns a kept tile, collects a finished job or
 * starts a new one, and gives null until the tile is ready, so the caller asks again on later
 * frames. The job does the pixel work and sorts rows into clear, blended and opaque; textures are
 * made in finish(), outside the job. copy() uses those rows to blend as little as possible, and
 * endFrame() collects jobs and drops tiles gone unused.
 */
#include "render/PictureTiles.hpp"

#include <algorithm>
#include <chrono>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Log.hpp"
#include "render/ColorUtil.hpp"
#include "render/MakeAside.hpp"
#include "render/PictureLibrary.hpp"
#include "render/PictureRasterizer.hpp"
#include "render/SoftwareCopy.hpp"

namespace engine {

namespace {

// Swaps whole 32-bit pixels, so it needs a four-byte format. Rows are found through the pitch,
// which counts bytes and may include padding.
void mirrorRows(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        std::reverse(row, row + s->w);
    }
}

// Columns of the picture as rasterised that make tile `key.column` of it as shown.
void columnsOf(const PictureTiles::Key& key, int& left, int& width) {
    int shownLeft = key.column * PictureTiles::TileWidth;
    width = std::min(PictureTiles::TileWidth, key.width - shownLeft);
    // Mirroring swaps the ends, so the tile's columns are counted from the right. With tiles 100
    // wide and a picture 250 wide, column 2 shows 200 to 250; mirrored, it comes from 250 - 200 -
    // 50 = 0, width 50.
    left = key.mirrored ? key.width - shownLeft - width : shownLeft;
}

SDL_Surface* rasterizeTile(const nlohmann::json& doc, const PictureTiles::Key& key) {
    Picture info = PictureRasterizer::describe(doc, key.name);
    int left = 0, width = 0;
    columnsOf(key, left, width);
    // The key holds the shown width in pixels, so the scale follows from it and the height keeps
    // the proportions.
    float scale = float(key.width) / info.designSize.x;
    SDL_Surface* s = PictureRasterizer::rasterizeColumns(doc, scale, key.name, left, width,
                                                         SDL_PIXELFORMAT_BGRA32);
    if (s && key.mirrored) mirrorRows(s);
    if (s && key.tint != 0xffffffff) multiplyPixels(s, key.tint);
    return s;
}

// Rows of a strip of the surface: whether any pixel shows, whether all are opaque.
void findStrip(const SDL_Surface* s, int x0, int x1, PictureTiles::Strip& strip) {
    const Uint32 alpha = s->format->Amask;
    std::vector<char> any(std::size_t(s->h)), all(std::size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        // The OR has alpha bits if one pixel shows; the AND keeps all alpha bits only if each
        // pixel is fully opaque.
        Uint32 some = 0, every = ~0u;
        for (int x = x0; x < x1; ++x) some |= row[x], every &= row[x];
        any[std::size_t(y)] = (some & alpha) != 0;
        all[std::size_t(y)] = (every & alpha) == alpha;
    }
    int top = 0, end = s->h;
    while (top < end && !any[std::size_t(top)]) ++top;
    while (end > top && !any[std::size_t(end - 1)]) --end;
    // Searching upwards finds the lowest opaque run; opaque rows above it count as blended. With
    // row 3 translucent, 4 to 7 opaque, 8 translucent and the rest clear, the strip is {3, 9, 4,
    // 8}. Without an opaque row both solid bounds become end, so top to end is blended.
    int y = end;
    while (y > top && !all[std::size_t(y - 1)]) --y;
    int solidTo = y;
    while (y > top && all[std::size_t(y - 1)]) --y;
    strip = {top, end, solidTo > y ? y : end, solidTo > y ? solidTo : end};
}

// The tile's size and strips, and the rows with anything in them: [t.top, the returned end).
// Only those are kept: a far layer's tiles are a quarter sky.
int describeTile(const SDL_Surface* s, PictureTiles::Tile& t) {
    t.width = s->w;
    t.height = s->h;
    for (int x = 0; x < s->w; x += PictureTiles::StripWidth) {
        t.strips.emplace_back();
        findStrip(s, x, std::min(s->w, x + PictureTiles::StripWidth), t.strips.back());
    }
    // A wholly clear tile ends with top at its height and end at 0, which finish() takes as
    // needing no texture.
    t.top = t.height;
    int end = 0;
    for (const PictureTiles::Strip& strip : t.strips)
        if (strip.end > strip.top)
            t.top = std::min(t.top, strip.top), end = std::max(end, strip.end);
    return end;
}

}  // namespace

PictureTiles::~PictureTiles() {
    // Jobs still running are waited for as their futures go; their pixels go with them.
    for (auto& [key, kept] : tiles_)
        if (kept.tile.texture) SDL_DestroyTexture(kept.tile.texture);
}

const PictureTiles::Tile* PictureTiles::kept(const Key& key) {
    auto it = tiles_.find(key);
    if (it == tiles_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second.tile;
}

const PictureTiles::Tile* PictureTiles::tile(const Key& key) {
    if (const Tile* made = kept(key)) return made;
    if (auto job = jobs_.find(key); job != jobs_.end()) {
        job->second.lastUsed = frame_;
        return finish(job);
    }
    // At the job limit the request is simply dropped; a later call has to repeat it.
    if (jobs_.size() < MaxJobs && key.column >= 0 && key.column < columns(key.width)) start(key);
    return nullptr;
}

void PictureTiles::start(const Key& key) {
    // Failure is recorded by picture name, so one failed tile stops new jobs for the whole
    // picture, at other sizes and tints too.
    if (failed_.count(key.name) || !Content::current()) return;
    try {
        // The worker gets its own copy of the description: the content cache is not shared.
        nlohmann::json doc = Content::current()->json("art/" + key.name + ".json");
        // The strips are found on the worker too: the frame only uploads the rows.
        jobs_.emplace(key, Made{makeAside([doc = std::move(doc), key] {
                                    Raster made;
                                    made.pixels.reset(rasterizeTile(doc, key));
                                    if (made.pixels)
                                        made.end = describeTile(made.pixels.get(), made.tile);
                                    return made;
                                }),
                                frame_});
    } catch (const std::exception& e) {
        engine::log("render: picture '" + key.name + "' not made in tiles: " + e.what());
        failed_.insert(key.name);
    }
}

const PictureTiles::Tile* PictureTiles::finish(std::map<Key, Made>::iterator job) {
    if (job->second.job.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    // Copied because erasing the job destroys the key it holds.
    Key key = job->first;
    Raster made;
    try {
        // get() rethrows here what the job threw.
        made = job->second.job.get();
    } catch (const std::exception& e) {
        engine::log("render: " + std::string(e.what()));
        failed_.insert(key.name);
    }
    jobs_.erase(job);
    if (!made.pixels) return nullptr;
    Tile t = std::move(made.tile);
    if (made.end > t.top) {
        const SDL_Surface* s = made.pixels.get();
        // Row 0 of the texture is row t.top of the tile; copy() subtracts tile.top to match.
        t.texture = makeTexture(library_.renderer(), s->format->format, s->w, made.end - t.top,
                                static_cast<const Uint8*>(s->pixels) + t.top * s->pitch, s->pitch);
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
    }
    Kept& entry = tiles_[key];
    entry = {std::move(t), frame_};
    // Points into the map: other insertions leave it valid, but endFrame() may erase the tile.
    return &entry.tile;
}

// `rows`, if given, holds one limit per strip, and nothing at or below that row is drawn.
void PictureTiles::copy(SDL_Renderer* renderer, const Tile& tile, int x, int y, const int* rows) {
    auto part = [&](int left, int width, int from, int to) {
        if (to <= from) return;
        SDL_Rect src{left, from - tile.top, width, to - from},
            dst{x + left, y + from, width, to - from};
        renderCopy(renderer, tile.texture, &src, &dst);
    };
    if (!tile.texture) return;  // clear
    auto limit = [&](std::size_t i) { return rows ? rows[i] : tile.height; };
    // The rows opaque across the whole tile go in one copy: the software renderer copies wide
    // rows much faster than the same pixels in narrow columns. Each strip then adds its own.
    int wideFrom = 0, wideTo = tile.height;
    for (std::size_t i = 0; i < tile.strips.size(); ++i) {
        wideFrom = std::max(wideFrom, tile.strips[i].solidFrom);
        wideTo = std::min({wideTo, tile.strips[i].solidTo, limit(i)});
    }
    // With no common opaque rows, the empty range at the bottom leaves each strip to draw its
    // whole solid run below.
    if (wideTo <= wideFrom) wideFrom = wideTo = tile.height;
    SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_NONE);
    part(0, tile.width, wideFrom, wideTo);
    auto strips = [&](auto each) {
        for (std::size_t i = 0; i < tile.strips.size(); ++i) {
            int left = int(i) * StripWidth;
            each(tile.strips[i], left, std::min(StripWidth, tile.width - left), limit(i));
        }
    };
    // Solid runs 10 to 50 and 20 to 60 share 20 to 50; the first strip then adds 10 to 20, the
    // second 50 to 60.
    strips([&](const Strip& s, int left, int width, int rows) {
        int to = std::min(s.solidTo, rows);
        part(left, width, s.solidFrom, std::min(to, wideFrom));
        part(left, width, std::max(s.solidFrom, wideTo), to);
    });
    SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
    strips([&](const Strip& s, int left, int width, int rows) {
        part(left, width, s.top, std::min(s.solidFrom, rows));
        part(left, width, s.solidTo, std::min(s.end, rows));
    });
}

void PictureTiles::endFrame() {
#ifdef __EMSCRIPTEN__
    // A deferred job runs only when waited for, on this thread, so one is run per frame to spread
    // the cost.
    for (auto& [key, made] : jobs_)
        if (made.job.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) {
            made.job.wait();
            break;
        }
#endif
    for (auto job = jobs_.begin(); job != jobs_.end();) {
        // finish() erases a job that is ready, so the next iterator is taken first.
        auto next = std::next(job);
        finish(job);
        job = next;
    }
    ++frame_;
    std::erase_if(tiles_, [this](const auto& entry) {
        // If KeepFrames were 3, a tile last used in frame 10 would survive the end of frame 12 (13
        // - 3 = 10) and go at the end of 13.
        if (entry.second.lastUsed >= frame_ - KeepFrames) return false;
        if (entry.second.tile.texture) SDL_DestroyTexture(entry.second.tile.texture);
        return true;
    });
}

}  // namespace engine
