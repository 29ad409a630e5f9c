#include "render/PictureTiles.hpp"

#include <algorithm>
#include <chrono>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "platform/Log.hpp"
#include "render/PictureLibrary.hpp"
#include "render/PictureRasterizer.hpp"
#include "render/QuadDraw.hpp"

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
    SDL_Surface* s = PictureRasterizer::rasterizeColumns(doc, scale, key.name, left, width);
    if (s && key.mirrored) mirrorRows(s);
    return s;
}

bool opaqueRow(const SDL_Surface* s, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
        if (row[x * 4 + 3] != 255) return false;
    return true;
}

void findSolidRows(const SDL_Surface* s, PictureTiles::Tile& t) {
    int y = s->h;
    while (y > 0 && !opaqueRow(s, y - 1)) --y;
    t.solidTo = y;
    while (y > 0 && opaqueRow(s, y - 1)) --y;
    t.solidFrom = y;
}

// The browser build has no threads: there a job waits and endFrame makes one on each frame.
template <class Make>
std::future<SDL_Surface*> makeAside(Make make) {
#ifdef __EMSCRIPTEN__
    return std::async(std::launch::deferred, std::move(make));
#else
    return std::async(std::launch::async, std::move(make));
#endif
}

}  // namespace

PictureTiles::~PictureTiles() {
    for (auto& [key, kept] : tiles_) SDL_DestroyTexture(kept.tile.texture);
    for (auto& [key, made] : jobs_) {
        if (made.job.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) continue;
        try {
            SDL_FreeSurface(made.job.get());
        } catch (const std::exception&) {
        }
    }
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
    if (failed_.count(key.name)) return;
    try {
        // The worker gets its own copy of the description: the content cache is not shared.
        nlohmann::json doc = Content::current()->json("art/" + key.name + ".json");
        jobs_.emplace(
            key, Made{makeAside([doc = std::move(doc), key] { return rasterizeTile(doc, key); }),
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
    SDL_Surface* surface = nullptr;
    try {
        surface = job->second.job.get();
    } catch (const std::exception& e) {
        engine::log("render: " + std::string(e.what()));
        failed_.insert(key.name);
    }
    jobs_.erase(job);
    if (!surface) return nullptr;
    Tile t;
    t.width = surface->w;
    t.height = surface->h;
    findSolidRows(surface, t);
    findAlphaParts(static_cast<const Uint8*>(surface->pixels) + 3, surface->pitch, surface->w,
                   surface->h, t.solidParts, t.blendedParts);
    t.texture = library_.upload(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
    Kept& entry = tiles_[key];
    entry = {std::move(t), frame_};
    return &entry.tile;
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
        SDL_DestroyTexture(entry.second.tile.texture);
        return true;
    });
}

}  // namespace engine
