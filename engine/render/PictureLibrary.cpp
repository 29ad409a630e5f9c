/*
 * Turns picture names into SDL textures and keeps them in two caches. get() serves fixed
 * resolution steps, from vector art or else a PNG, while sized() makes vector art at an exact
 * pixel width, with ready() spreading that work over frames. Both pass their surface through
 * upload() and share failed_, the names that neither tries to make again. endFrame() has to run
 * once a frame: it moves the frame counter on, renews the budgets and drops sized textures that
 * have gone unused.
 */
#include "render/PictureLibrary.hpp"

#include <SDL_image.h>

#include <filesystem>
#include <map>
#include <optional>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "platform/Log.hpp"
#include "render/PictureRasterizer.hpp"

namespace engine {

namespace {
constexpr float Steps[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f};

std::string artPath(const std::string& name, const char* ext) {
    Content* c = Content::current();
    if (!c || !Content::isSafeName(name)) return {};
    std::string p = c->path("art/" + name + ext);
    return std::filesystem::exists(p) ? p : std::string();
}

// Reads alpha as the fourth byte of each pixel, which holds for RGBA32 only; a surface in another
// format counts as not opaque and is blended.
bool isOpaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}
}  // namespace

PictureLibrary::PictureLibrary(SDL_Renderer* renderer) : renderer_(renderer) {}

// SDL destroys a renderer's textures along with it, so the library must go before its renderer
// does.
PictureLibrary::~PictureLibrary() {
    for (auto& [key, p] : cache_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [key, e] : sized_) SDL_DestroyTexture(e.picture.texture);
}

float PictureLibrary::resolutionStep(float scale) {
    // The small tolerance keeps rounding noise from costing a larger texture: 1.0005 still gives
    // 1, while 1.1 gives 1.25. Scales beyond the last step get 4 and are stretched.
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
    // Entered before the look-up, so a missing file or a broken document leaves an empty entry
    // that answers later calls. Map nodes do not move, so pointers handed out earlier stay good.
    std::optional<Picture>& entry = described[name];
    if (artPath(name, ".json").empty()) return nullptr;
    try {
        entry =
            PictureRasterizer::describe(Content::current()->json("art/" + name + ".json"), name);
    } catch (const ContentError& e) {
        entry.reset();
    }
    return entry ? &*entry : nullptr;
}

const Picture* PictureLibrary::get(const std::string& name, float scale) {
    if (name.empty() || !renderer_) return nullptr;
    float step = resolutionStep(scale);
    auto it = cache_.find({name, step});
    if (it != cache_.end()) return &it->second;
    // Failure is kept per name, not per step, so it is logged once. The cache is asked first, so
    // steps already made are still served.
    if (failed_.count(name)) return nullptr;
    Picture* p = load(name, step);
    if (!p) failed_.insert(name);
    return p;
}

const Picture* PictureLibrary::sized(const std::string& name, int pixelWidth) {
    if (!renderer_ || pixelWidth < 1) return nullptr;
    SizedKey key{name, pixelWidth};
    if (auto it = sized_.find(key); it != sized_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.picture;
    }
    const Picture* info = describe(name);
    if (!info || failed_.count(name)) return nullptr;
    // Pixels the copy would hold: a 400 x 100 design at width 200 is 200 x 50, so 10,000.
    double area = double(pixelWidth) * pixelWidth * info->designSize.y / info->designSize.x;
    // ready() comes last because asking it uses up budget or counts towards settling, which a
    // picture too large to make must not do.
    if (area > LargestArea || pixelWidth > 8192 || !ready(key, int(area))) return nullptr;
    return makeSized(name, pixelWidth);
}

// Decides whether a copy may be made now. Small ones are limited per frame. A large one must be
// wanted in SettleFrames frames running, so a size that is still changing is not rasterised at
// every width, and one at most is let through per frame. Several requests within one frame count
// once; a frame without any starts the count again.
bool PictureLibrary::ready(const SizedKey& key, int area) {
    if (area <= SmallArea) return madeSmall_++ < SmallPerFrame;
    Wanted& w = wanted_[key];
    if (w.lastFrame != frame_) {
        w.frames = w.lastFrame == frame_ - 1 ? w.frames + 1 : 1;
        w.lastFrame = frame_;
    }
    if (w.frames < SettleFrames || madeLarge_ > 0) return false;
    ++madeLarge_;
    wanted_.erase(key);
    return true;
}

Picture* PictureLibrary::makeSized(const std::string& name, int pixelWidth) {
    try {
        const auto& doc = Content::current()->json("art/" + name + ".json");
        Picture pic = PictureRasterizer::describe(doc, name);
        SDL_Surface* s =
            PictureRasterizer::rasterize(doc, float(pixelWidth) / pic.designSize.x, name);
        if (!s) return nullptr;
        pic.textureWidth = s->w;
        pic.textureHeight = s->h;
        pic.texture = upload(s, &pic.opaque);
        if (!pic.texture) return nullptr;
        Sized& entry = sized_[{name, pixelWidth}];
        entry = {pic, frame_};
        return &entry.picture;
    } catch (const ContentError& e) {
        engine::log("render: " + std::string(e.what()));
        failed_.insert(name);
        return nullptr;
    }
}

// Call after the frame's drawing. A pointer from sized() dies with its entry here, so ask for it
// again each frame, which also renews lastUsed and keeps the texture.
void PictureLibrary::endFrame() {
    ++frame_;
    madeSmall_ = madeLarge_ = 0;
    std::erase_if(sized_, [this](auto& entry) {
        if (entry.second.lastUsed >= frame_ - KeepFrames) return false;
        SDL_DestroyTexture(entry.second.picture.texture);
        return true;
    });
    std::erase_if(wanted_, [this](auto& entry) { return entry.second.lastFrame < frame_ - 1; });
}

SDL_Texture* PictureLibrary::upload(SDL_Surface* surface, bool* opaque) {
    if (!surface) return nullptr;
    // Must be asked before the conversion below, since isOpaque() does not read the converted
    // format.
    bool solid = isOpaque(surface);
    // The frame's channel order: the software renderer then blits without swapping channels.
    if (SDL_Surface* same = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        SDL_FreeSurface(surface);
        surface = same;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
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
                // Converted so that isOpaque() can read the alpha. If loading or converting fails,
                // surface stays null and is reported below.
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
    // The size is taken first because upload() frees the surface, even when it fails.
    pic.textureWidth = surface->w;
    pic.textureHeight = surface->h;
    pic.texture = upload(surface, &pic.opaque);
    if (!pic.texture) {
        engine::log("render: " +
                    std::string("picture '" + name + "': no texture: " + SDL_GetError()));
        return nullptr;
    }
    return &(cache_[{name, step}] = pic);
}

}  // namespace engine
