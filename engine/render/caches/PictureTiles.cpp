#include "render/caches/PictureTiles.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Log.hpp"
#include "render/ColorUtil.hpp"
#include "render/PictureRasterizer.hpp"
#include "render/caches/MakeAside.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

namespace {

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
    left = key.mirrored ? key.width - shownLeft - width : shownLeft;
}

SDL_Surface* rasterizeTile(const nlohmann::json& doc, const PictureTiles::Key& key) {
    Picture info = PictureRasterizer::describe(doc, key.name);
    int left = 0, width = 0;
    columnsOf(key, left, width);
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
        Uint32 some = 0, every = ~0u;
        for (int x = x0; x < x1; ++x) some |= row[x], every &= row[x];
        any[std::size_t(y)] = (some & alpha) != 0;
        all[std::size_t(y)] = (every & alpha) == alpha;
    }
    int top = 0, end = s->h;
    while (top < end && !any[std::size_t(top)]) ++top;
    while (end > top && !any[std::size_t(end - 1)]) --end;
    int y = end;
    while (y > top && !all[std::size_t(y - 1)]) --y;
    int solidTo = y;
    while (y > top && all[std::size_t(y - 1)]) --y;
    strip = {top, end, solidTo > y ? y : end, solidTo > y ? solidTo : end};
}

// The tile's size and strips.
void describeTile(const SDL_Surface* s, PictureTiles::Tile& t) {
    t.width = s->w;
    t.height = s->h;
    for (int x = 0; x < s->w; x += PictureTiles::StripWidth) {
        t.strips.emplace_back();
        findStrip(s, x, std::min(s->w, x + PictureTiles::StripWidth), t.strips.back());
    }
}

// The body's rows, [t.top, t.bodyEnd), and where each strip's rows above and below it go in the
// ends; the rows the ends take. With ends taller than `tallest` (0: any height), or no smaller
// than the full width of the same rows, the body is every row with anything in it.
int layOut(PictureTiles::Tile& t, int tallest) {
    int top = t.height, end = 0, lowestTop = 0, highestEnd = t.height;
    for (const PictureTiles::Strip& s : t.strips)
        if (s.end > s.top) {
            top = std::min(top, s.top), end = std::max(end, s.end);
            lowestTop = std::max(lowestTop, s.top), highestEnd = std::min(highestEnd, s.end);
        }
    if (end <= top) {
        t.top = t.bodyEnd = t.height;  // clear
        return 0;
    }
    // Rows no strip shares leave an empty body, every strip's rows then in the ends.
    t.top = lowestTop, t.bodyEnd = std::max(lowestTop, highestEnd);
    int rows = 0;
    for (PictureTiles::Strip& s : t.strips) {
        s.headAt = rows;
        if (s.end > s.top) rows += std::min(s.end, t.top) - s.top;
        s.tailAt = rows;
        if (s.end > s.top) rows += std::max(0, s.end - std::max(s.top, t.bodyEnd));
    }
    const int endsWidth = std::min(PictureTiles::StripWidth, t.width);
    bool smaller = double(t.width) * (t.bodyEnd - t.top) + double(endsWidth) * rows <
                   double(t.width) * (end - top);
    if (rows > 0 && smaller && (tallest <= 0 || rows <= tallest)) return rows;
    t.top = top, t.bodyEnd = end;
    for (PictureTiles::Strip& s : t.strips) s.headAt = s.tailAt = 0;
    return 0;
}

// Each strip's rows outside the body, one strip after another, as layOut placed them.
SDL_Surface* packEnds(const SDL_Surface* s, const PictureTiles::Tile& t, int rows) {
    const int width = std::min(PictureTiles::StripWidth, t.width);
    SDL_Surface* ends = SDL_CreateRGBSurfaceWithFormat(0, width, rows, 32, s->format->format);
    if (!ends) return nullptr;
    auto put = [&](int at, int from, int to, int x) {
        for (int y = from; y < to; ++y)
            std::memcpy(static_cast<Uint8*>(ends->pixels) + (at + y - from) * ends->pitch,
                        static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4,
                        std::size_t(std::min(width, t.width - x)) * 4);
    };
    for (std::size_t i = 0; i < t.strips.size(); ++i) {
        const PictureTiles::Strip& strip = t.strips[i];
        if (strip.end <= strip.top) continue;
        int x = int(i) * PictureTiles::StripWidth;
        put(strip.headAt, strip.top, std::min(strip.end, t.top), x);
        put(strip.tailAt, std::max(strip.top, t.bodyEnd), strip.end, x);
    }
    return ends;
}

void release(const PictureTiles::Tile& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.ends) SDL_DestroyTexture(t.ends);
}

SDL_Texture* upload(SDL_Renderer* renderer, const SDL_Surface* s, int from, int to) {
    SDL_Texture* t = makeTexture(renderer, s->format->format, s->w, to - from,
                                 static_cast<const Uint8*>(s->pixels) + from * s->pitch, s->pitch);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

}  // namespace

PictureTiles::~PictureTiles() {
    // Jobs still running are waited for as their futures go; their pixels go with them.
    for (auto& [key, kept] : tiles_) release(kept.tile);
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
    if (jobs_.size() < MaxJobs && key.column >= 0 && key.column < columns(key.width)) start(key);
    return nullptr;
}

void PictureTiles::start(const Key& key) {
    if (failed_.count(key.name) || !Content::current()) return;
    try {
        // The worker gets its own copy of the description: the content cache is not shared.
        nlohmann::json doc = Content::current()->json("art/" + key.name + ".json");
        // A narrow texture as tall as the renderer takes: the ends of a tall tile's strips,
        // one after another, can be taller than any picture.
        SDL_RendererInfo info{};
        int tallest =
            SDL_GetRendererInfo(library_.renderer(), &info) == 0 ? info.max_texture_height : 4096;
        // The strips are found on the worker too: the frame only uploads the rows.
        jobs_.emplace(key,
                      Made{makeAside([doc = std::move(doc), key, tallest] {
                               Raster made;
                               made.pixels.reset(rasterizeTile(doc, key));
                               if (!made.pixels) return made;
                               describeTile(made.pixels.get(), made.tile);
                               if (int rows = layOut(made.tile, tallest))
                                   made.ends.reset(packEnds(made.pixels.get(), made.tile, rows));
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
    Key key = job->first;
    Raster made;
    try {
        made = job->second.job.get();
    } catch (const std::exception& e) {
        engine::log("render: " + std::string(e.what()));
        failed_.insert(key.name);
    }
    jobs_.erase(job);
    if (!made.pixels) return nullptr;
    Tile t = std::move(made.tile);
    SDL_Renderer* renderer = library_.renderer();
    if (t.bodyEnd > t.top && !(t.texture = upload(renderer, made.pixels.get(), t.top, t.bodyEnd)))
        return nullptr;
    if (made.ends && !(t.ends = upload(renderer, made.ends.get(), 0, made.ends->h))) {
        release(t);
        return nullptr;
    }
    Kept& entry = tiles_[key];
    entry = {std::move(t), frame_};
    return &entry.tile;
}

void PictureTiles::copy(SDL_Renderer* renderer, const Tile& tile, int x, int y, const int* rows) {
    auto part = [&](int strip, int from, int to) {
        pieces(tile, strip, from, to, [&](SDL_Texture* texture, SDL_Rect src, int row) {
            SDL_Rect dst{x + (strip < 0 ? 0 : strip * StripWidth), y + row, src.w, src.h};
            renderCopy(renderer, texture, &src, &dst);
        });
    };
    if (!tile.texture && !tile.ends) return;  // clear
    auto limit = [&](std::size_t i) { return rows ? rows[i] : tile.height; };
    // The rows opaque across the whole tile go in one copy: the software renderer copies wide
    // rows much faster than the same pixels in narrow columns. Each strip then adds its own.
    int wideFrom = 0, wideTo = tile.height;
    for (std::size_t i = 0; i < tile.strips.size(); ++i) {
        wideFrom = std::max(wideFrom, tile.strips[i].solidFrom);
        wideTo = std::min({wideTo, tile.strips[i].solidTo, limit(i)});
    }
    if (wideTo <= wideFrom) wideFrom = wideTo = tile.height;
    auto blending = [&](SDL_BlendMode mode) {
        for (SDL_Texture* t : {tile.texture, tile.ends})
            if (t) SDL_SetTextureBlendMode(t, mode);
    };
    blending(SDL_BLENDMODE_NONE);
    part(-1, wideFrom, wideTo);
    auto strips = [&](auto each) {
        for (std::size_t i = 0; i < tile.strips.size(); ++i) each(tile.strips[i], int(i), limit(i));
    };
    strips([&](const Strip& s, int i, int rows) {
        int to = std::min(s.solidTo, rows);
        part(i, s.solidFrom, std::min(to, wideFrom));
        part(i, std::max(s.solidFrom, wideTo), to);
    });
    blending(SDL_BLENDMODE_BLEND);
    strips([&](const Strip& s, int i, int rows) {
        part(i, s.top, std::min(s.solidFrom, rows));
        part(i, s.solidTo, std::min(s.end, rows));
    });
}

void PictureTiles::endFrame() {
#ifdef __EMSCRIPTEN__
    for (auto& [key, made] : jobs_)
        if (made.job.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) {
            made.job.wait();
            break;
        }
#endif
    for (auto job = jobs_.begin(); job != jobs_.end();) {
        auto next = std::next(job);
        finish(job);
        job = next;
    }
    ++frame_;
    std::erase_if(tiles_, [this](const auto& entry) {
        if (entry.second.lastUsed >= frame_ - KeepFrames) return false;
        release(entry.second.tile);
        return true;
    });
}

}  // namespace engine
