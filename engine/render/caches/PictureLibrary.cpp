#include "render/caches/PictureLibrary.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Log.hpp"
#include "render/ColorUtil.hpp"
#include "render/PictureRasterizer.hpp"
#include "render/QuadDraw.hpp"
#include "render/caches/MakeAside.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

namespace {
constexpr float Steps[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f};

std::string artPath(const std::string& name, const char* ext) {
    Content* c = Content::current();
    if (!c || !Content::isSafeName(name)) return {};
    std::string p = c->path("art/" + name + ext);
    return Content::fileExists(p) ? p : std::string();
}

bool isOpaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}
// Backdrops are mostly clear sky above and solid ground below, so most of their pixels skip
// blending; smaller pictures stay whole, since each part is a draw of its own.
void findParts(SDL_Surface* s, Picture& p) {
    if (s->format->format != SDL_PIXELFORMAT_RGBA32 || s->w * s->h < 16 * 64 * 64) return;
    findAlphaParts(static_cast<const Uint8*>(s->pixels) + 3, s->pitch, s->w, s->h, p.solidParts,
                   p.blendedParts);
}

SDL_Rect visibleRect(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) return {0, 0, 0, 0};
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = y;
            }
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void mirrorRows(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        std::reverse(row, row + s->w);
    }
}

SDL_Surface* rasterizeSized(const nlohmann::json& doc, float scale, const std::string& name,
                            bool mirrored, Uint32 tint) {
    SDL_Surface* s = PictureRasterizer::rasterize(doc, scale, name);
    if (s && mirrored) mirrorRows(s);
    if (s && tint != 0xffffffff) multiplyPixels(s, tint);
    return s;
}

// Pixels of a copy `pixelWidth` wide, at the picture's proportions.
double areaAt(const Picture& info, int pixelWidth) {
    return double(pixelWidth) * pixelWidth * info.designSize.y / info.designSize.x;
}

bool waiting(const std::future<SDL_Surface*>& job) {
    return job.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
}

}  // namespace

PictureLibrary::PictureLibrary(SDL_Renderer* renderer, bool software)
    : renderer_(renderer), software_(software) {}

PictureLibrary::~PictureLibrary() {
    for (auto& [key, p] : cache_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, e] : sized_) SDL_DestroyTexture(e.picture.texture);
    auto drop = [](Job& job) {
        if (waiting(job)) return;  // never started: nothing to free
        try {
            SDL_FreeSurface(job.get());
        } catch (const std::exception&) {
        }
    };
    for (auto& [key, job] : jobs_) drop(job);
    for (auto& [key, job] : stepJobs_) drop(job);
}

float PictureLibrary::resolutionStep(float scale) {
    for (float s : Steps)
        if (s >= scale - 1e-3f) return s;
    return Steps[std::size(Steps) - 1];
}

const Picture* PictureLibrary::describe(const std::string& name) {
    // Asked every frame by every sprite, so names without vector art are remembered too rather
    // than looked for on disk again.
    static std::map<std::string, std::optional<Picture>> described;
    auto it = described.find(name);
    if (it != described.end()) return it->second ? &*it->second : nullptr;
    std::optional<Picture>& entry = described[name];
    if (artPath(name, ".json").empty()) return nullptr;
    try {
        entry =
            PictureRasterizer::describe(Content::current()->json("art/" + name + ".json"), name);
    } catch (const ContentError& e) {
        engine::log("render: " + std::string(e.what()));  // once: the answer is remembered
        entry.reset();
    }
    return entry ? &*entry : nullptr;
}

const Picture* PictureLibrary::get(const std::string& name, float scale, bool standIn) {
    if (name.empty() || !renderer_) return nullptr;
    float step = resolutionStep(scale);
    auto it = cache_.find({name, step});
    if (it != cache_.end()) return usedStep(it);
    if (failed_.count(name)) return nullptr;
    const Picture* info = standIn ? describe(name) : nullptr;
    if (info && step > Steps[0] && stepArea(*info, step) > StandInArea)
        return largeStep(name, *info, step, scale);
    Picture* p = load(name, step);
    if (!p) failed_.insert(name);
    return p;
}

double PictureLibrary::stepArea(const Picture& info, float step) {
    return double(info.designSize.x) * step * double(info.designSize.y) * step;
}

// Rasterising a landscape-sized picture takes longer than a frame (a backdrop at a phone's
// resolution, ~0.1 s): it is made on a worker thread, and until it is there a copy at a step
// small enough to make at once stands in, slightly soft for the few frames it shows.
const Picture* PictureLibrary::largeStep(const std::string& name, const Picture& info, float step,
                                         float scale) {
    StepKey key{name, step};
    auto job = stepJobs_.find(key);
    // A copy at the drawn size is kept or on its way (as the software renderer draws landscapes):
    // that copy stands in, or the coarse one until it is there, and the large step, tens of MB
    // that would be drawn for only a few frames, is not made at all.
    if (job == stepJobs_.end() && software_) {
        // Not a much smaller one: scaled up, it would look coarse.
        if (const Picture* near = widestSized(name, 0.9f * info.designSize.x * scale)) return near;
        if (sizedOnItsWay(name)) return coarse(name, info, step);
    }
    if (job == stepJobs_.end() && stepJobs_.size() < MaxJobs) {
        try {
            nlohmann::json doc = Content::current()->json("art/" + name + ".json");
            stepJobs_.emplace(key, makeAside([doc = std::move(doc), step, name] {
                                  return PictureRasterizer::rasterize(doc, step, name);
                              }));
        } catch (const std::exception& e) {
            engine::log("render: picture '" + name + "' made on the frame: " + e.what());
            return load(name, step);
        }
    } else if (job != stepJobs_.end() &&
               job->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        SDL_Surface* surface = nullptr;
        try {
            surface = job->second.get();
        } catch (const ContentError& e) {
            stepJobs_.erase(job);
            return refuse(name, e.what());
        }
        stepJobs_.erase(job);
        if (Picture* made = keep(name, step, info, surface)) return made;
    }
    auto best = cache_.end();
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->first.first == name && it->first.second < step) best = it;  // the finest wins
    if (best != cache_.end()) return usedStep(best);
    return coarse(name, info, step);
}

const Picture* PictureLibrary::standIn(const std::string& name, float scale) {
    const Picture* info = describe(name);
    if (!info || !renderer_ || failed_.count(name)) return nullptr;
    return coarse(name, *info, resolutionStep(scale));
}

const Picture* PictureLibrary::coarse(const std::string& name, const Picture& info, float step) {
    float small = Steps[0];
    for (float s : Steps)
        if (s < step && stepArea(info, s) <= StandInArea) small = s;
    auto it = cache_.find({name, small});
    return it != cache_.end() ? usedStep(it) : load(name, small);
}

const Picture* PictureLibrary::widestSized(const std::string& name, float atLeast) {
    Sized* best = nullptr;
    // Drawn like the picture itself (mirrored by the draw when it is), so never a mirrored copy.
    for (auto it = sized_.lower_bound({name, 0, false, false});
         it != sized_.end() && it->first.name == name; ++it)
        if (!it->first.mirrored && it->first.tint == White &&
            (!best || it->second.picture.textureWidth > best->picture.textureWidth))
            best = &it->second;
    if (!best || best->picture.textureWidth < atLeast) return nullptr;
    best->lastUsed = frame_;
    return &best->picture;
}

bool PictureLibrary::sizedOnItsWay(const std::string& name) const {
    // Not while it is only wanted: a size that keeps changing (a zoom) is never made.
    auto it = jobs_.lower_bound({name, 0, false, false});
    return it != jobs_.end() && it->first.name == name;
}

const Picture* PictureLibrary::kept(const SizedKey& key) {
    auto it = sized_.find(key);
    if (it == sized_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second.picture;
}

const Picture* PictureLibrary::sized(const std::string& name, int pixelWidth, bool turned,
                                     bool mirrored) {
    if (!renderer_ || pixelWidth < 1) return nullptr;
    SizedKey key = keyOf(name, pixelWidth, turned, mirrored);
    if (const Picture* made = kept(key)) return made;
    if (auto job = jobs_.find(key); job != jobs_.end()) return finish(job);
    const Picture* info = describe(name);
    if (!info || failed_.count(name)) return nullptr;
    double area = areaAt(*info, pixelWidth);
    if (area > LargestArea || pixelWidth > 8192) return nullptr;
    float scale = float(pixelWidth) / info->designSize.x;
    if (area <= SmallArea) return makeSmall(key, scale);
    if (settled(key) && jobs_.size() < MaxJobs) start(key, scale);
    return nullptr;
}

PictureLibrary::SizedCopy PictureLibrary::sized(const std::string& name, int pixelWidth,
                                                SDL_Color tint, bool turned, bool mirrored) {
    SizedKey plainKey = keyOf(name, pixelWidth, turned, mirrored);
    SizedKey key = bakedKey(plainKey, tint);
    if (!renderer_ || pixelWidth < 1 || key.tint == White)
        return {sized(name, pixelWidth, turned, mirrored), false};
    auto baked = [&](const Picture* made) {
        retire(plainKey);
        return SizedCopy{made, true};
    };
    if (const Picture* made = kept(key)) return baked(made);
    if (auto job = jobs_.find(key); job != jobs_.end()) {
        if (const Picture* made = finish(job)) return baked(made);
        return {sized(name, pixelWidth, turned, mirrored), false};
    }
    // The plain copy first: a size that keeps changing (a zoom) is never baked either.
    const Picture* plain = sized(name, pixelWidth, turned, mirrored);
    if (!plain || !settled(key)) return {plain, false};
    dropOtherTints(key);
    const Picture* info = describe(name);
    float scale = float(pixelWidth) / info->designSize.x;
    if (areaAt(*info, pixelWidth) <= SmallArea) {
        if (const Picture* made = makeSmall(key, scale)) return {made, true};
    } else if (jobs_.size() < MaxJobs) {
        start(key, scale);
    }
    return {plain, false};
}

bool PictureLibrary::hasSized(const std::string& name, int pixelWidth, bool turned, bool mirrored,
                              SDL_Color tint) {
    SizedKey plainKey = keyOf(name, pixelWidth, turned, mirrored);
    SizedKey key = bakedKey(plainKey, tint);
    if (key.tint != White && kept(key)) return true;
    return kept(plainKey) != nullptr;
}

const Picture* PictureLibrary::tinted(const std::string& name, int pixelWidth, SDL_Color tint) {
    if (!renderer_ || pixelWidth < 1) return nullptr;
    SizedKey key = keyOf(name, pixelWidth, false, false);
    key.tint = packRgba(tint);
    if (const Picture* made = kept(key)) return made;
    const Picture* info = describe(name);
    if (!info || failed_.count(name)) return nullptr;
    if (areaAt(*info, pixelWidth) > TintedArea) return nullptr;
    return makeSmall(key, float(pixelWidth) / info->designSize.x);
}

const Picture* PictureLibrary::makeSmall(const SizedKey& key, float scale) {
    if (madeSmall_++ >= SmallPerFrame) return nullptr;
    try {
        return store(key, rasterizeSized(Content::current()->json("art/" + key.name + ".json"),
                                         scale, key.name, key.mirrored, key.tint));
    } catch (const ContentError& e) {
        return refuse(key.name, e.what());
    }
}

bool PictureLibrary::settled(const SizedKey& key) {
    Wanted& w = wanted_[key];
    if (w.lastFrame != frame_) {
        w.frames = w.lastFrame == frame_ - 1 ? w.frames + 1 : 1;
        w.lastFrame = frame_;
    }
    return w.frames >= SettleFrames;
}

void PictureLibrary::start(const SizedKey& key, float scale) {
    wanted_.erase(key);
    try {
        // The worker gets its own copy of the description: the content cache is not shared.
        nlohmann::json doc = Content::current()->json("art/" + key.name + ".json");
        jobs_.emplace(key, makeAside([doc = std::move(doc), scale, name = key.name,
                                      mirrored = key.mirrored, tint = key.tint] {
                          return rasterizeSized(doc, scale, name, mirrored, tint);
                      }));
    } catch (const ContentError& e) {
        refuse(key.name, e.what());
    } catch (const std::exception& e) {
        // No thread to spare: the picture stays scaled.
        engine::log("render: picture '" + key.name + "' not rasterised at its size: " + e.what());
        failed_.insert(key.name);
    }
}

const Picture* PictureLibrary::finish(std::map<SizedKey, Job>::iterator job) {
    if (job->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    SizedKey key = job->first;
    try {
        SDL_Surface* s = job->second.get();
        jobs_.erase(job);
        return store(key, s);
    } catch (const ContentError& e) {
        jobs_.erase(job);
        return refuse(key.name, e.what());
    }
}

const Picture* PictureLibrary::store(const SizedKey& key, SDL_Surface* surface) {
    const Picture* info = describe(key.name);
    if (!surface || !info) {
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    Picture pic = *info;
    pic.textureWidth = surface->w;
    pic.textureHeight = surface->h;
    findParts(surface, pic);
    // Turned draws in software turn only this; landscapes are never turned.
    if (software_ && double(surface->w) * surface->h <= StandInArea)
        pic.visible = visibleRect(surface);
    pic.texture = upload(surface, &pic.opaque);
    if (!pic.texture) return nullptr;
    SDL_SetTextureScaleMode(pic.texture, key.filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (double(pic.textureWidth) * pic.textureHeight > StandInArea) dropOtherWidths(key);
    Sized& entry = sized_[key];
    entry = {pic, frame_};
    return &entry.picture;
}

void PictureLibrary::dropOtherWidths(const SizedKey& key) {
    // A landscape at a width a zoom has left behind takes tens of MB and would only stand in for
    // the new one, which is here now.
    std::erase_if(sized_, [&](const auto& entry) {
        const SizedKey& k = entry.first;
        if (k.name != key.name || k.filtered != key.filtered || k.mirrored != key.mirrored ||
            k.tint != key.tint || k.width == key.width || entry.second.lastUsed >= frame_ - 1)
            return false;
        SDL_DestroyTexture(entry.second.picture.texture);
        return true;
    });
}

void PictureLibrary::dropOtherTints(const SizedKey& key) {
    std::erase_if(sized_, [&](const auto& entry) {
        const SizedKey& k = entry.first;
        if (k.name != key.name || k.width != key.width || k.filtered != key.filtered ||
            k.mirrored != key.mirrored || k.tint == White || k.tint == key.tint ||
            entry.second.lastUsed >= frame_ - 1)
            return false;
        SDL_DestroyTexture(entry.second.picture.texture);
        return true;
    });
}

void PictureLibrary::retire(const SizedKey& key) {
    auto it = sized_.find(key);
    // One drawn this frame stays; a later draw this frame keeps it too.
    if (it != sized_.end() && it->second.lastUsed < frame_)
        it->second.lastUsed = std::min(it->second.lastUsed, frame_ - KeepFrames);
}

const Picture* PictureLibrary::refuse(const std::string& name, const std::string& why) {
    engine::log("render: " + why);
    failed_.insert(name);
    return nullptr;
}

void PictureLibrary::endFrame() {
#ifdef __EMSCRIPTEN__
    if (frame_ > 0) makeOneWaiting();
#endif
    // Pictures finished in the background are uploaded even if no draw asked this frame.
    for (auto job = jobs_.begin(); job != jobs_.end();) {
        auto next = std::next(job);
        finish(job);
        job = next;
    }
    tiles_.endFrame();
    ++frame_;
    madeSmall_ = 0;
    std::erase_if(sized_, [this](const auto& entry) {
        if (entry.second.lastUsed >= frame_ - KeepFrames) return false;
        SDL_DestroyTexture(entry.second.picture.texture);
        return true;
    });
    std::erase_if(wanted_, [this](auto& entry) { return entry.second.lastFrame < frame_ - 1; });
    // A step goes once no draw asks for it: a landscape's stands in only while a zoom moves its
    // drawn size, and a picture copied at its drawn size needs its step only until that copy is
    // made. A smaller one made again after it went is wanted now and then (at each zoom), and
    // making it on the frame each time would cost more than keeping it.
    std::erase_if(stepUsed_, [this](const auto& entry) {
        if (entry.second >= frame_ - KeepFrames) return false;
        auto it = cache_.find(entry.first);
        if (it == cache_.end()) return true;
        const Picture& p = it->second;
        bool large = double(p.textureWidth) * p.textureHeight > StandInArea;
        if (!large && !freedOnce_.insert(entry.first).second) return false;
        SDL_DestroyTexture(p.texture);
        cache_.erase(it);
        return true;
    });
}

void PictureLibrary::makeOneWaiting() {
    // Stand-ins for the picture at its step show the most, so those go first.
    auto makeFirst = [](auto& jobs) {
        for (auto& [key, job] : jobs)
            if (waiting(job)) {
                job.wait();  // runs it here; a refusal is kept for the one who takes it
                return true;
            }
        return false;
    };
    if (!makeFirst(stepJobs_)) makeFirst(jobs_);
}

SDL_Texture* PictureLibrary::upload(SDL_Surface* surface, bool* opaque) {
    if (!surface) return nullptr;
    bool solid = isOpaque(surface);
    // The frame's channel order: the software renderer then blits without swapping channels.
    if (SDL_Surface* same = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        SDL_FreeSurface(surface);
        surface = same;
    }
    SDL_Texture* t = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                         ? makeTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, surface->w, surface->h,
                                       surface->pixels, surface->pitch)
                         : SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (opaque) *opaque = solid;
    return t;
}

Picture* PictureLibrary::load(const std::string& name, float step) {
    Picture pic;
    SDL_Surface* surface = nullptr;
    try {
        if (!artPath(name, ".json").empty()) {
            const auto& doc = Content::current()->json("art/" + name + ".json");
            pic = PictureRasterizer::describe(doc, name);
            surface = PictureRasterizer::rasterize(doc, step, name);
        } else if (std::string png = artPath(name, ".png"); !png.empty()) {
            SDL_Surface* loaded = IMG_Load(png.c_str());
            if (loaded) {
                surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(loaded);
                pic.designSize = {float(surface ? surface->w : 0), float(surface ? surface->h : 0)};
                step = 1;
            }
        } else {
            engine::log("render: " + std::string("no picture '" + name + "' (content/art/" + name +
                                                 ".json or .png)"));
            return nullptr;
        }
    } catch (const ContentError& e) {
        engine::log("render: " + std::string(e.what()));
        return nullptr;
    }
    if (!surface) {
        engine::log("render: " +
                    std::string("picture '" + name + "' could not be made: " + SDL_GetError()));
        return nullptr;
    }
    return keep(name, step, pic, surface);
}

Picture* PictureLibrary::keep(const std::string& name, float step, Picture pic,
                              SDL_Surface* surface) {
    if (!surface) return nullptr;
    pic.textureWidth = surface->w;
    pic.textureHeight = surface->h;
    pic.texture = upload(surface, &pic.opaque);
    if (!pic.texture) {
        engine::log("render: " +
                    std::string("picture '" + name + "': no texture: " + SDL_GetError()));
        return nullptr;
    }
    stepUsed_[{name, step}] = frame_;
    return &(cache_[{name, step}] = pic);
}

void PictureLibrary::waitForJobs() {
    for (auto& [key, job] : jobs_) job.wait();
    for (auto& [key, job] : stepJobs_) job.wait();
    tiles_.waitForJobs();
}

}  // namespace engine
