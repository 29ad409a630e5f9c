#include "fx/ParticleCanvas.hpp"

#include <algorithm>

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "render/PictureLibrary.hpp"
#include "render/PictureRasterizer.hpp"
#include "render/SoftwareCopy.hpp"

namespace engine {

namespace {
// The coverage of a rasterised picture, and whether all of it is white.
void readMask(SDL_Surface* s, ParticleCanvas::Mask& m) {
    m.width = s->w;
    m.height = s->h;
    m.alpha.resize(std::size_t(s->w) * s->h);
    m.white = true;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            m.alpha[std::size_t(y) * s->w + x] = a;
            m.white = m.white && (a == 0 || (r == 255 && g == 255 && b == 255));
        }
    }
    SDL_UnlockSurface(s);
}
}  // namespace

ParticleCanvas::~ParticleCanvas() {
    if (texture_) SDL_DestroyTexture(texture_);
}

const ParticleCanvas::Mask* ParticleCanvas::mask(const std::string& picture, int width) {
    auto key = std::make_pair(picture, width);
    if (auto it = masks_.find(key); it != masks_.end()) {
        it->second.lastUsed = frame_;
        return it->second.width > 0 ? &it->second : nullptr;
    }
    const Picture* info = PictureLibrary::describe(picture);
    if (!info || width < 1 || !(info->designSize.x > 0)) return nullptr;
    if (double(width) * width * info->designSize.y / info->designSize.x > LargestMask)
        return nullptr;
    if (madeThisFrame_ >= MasksPerFrame) return nullptr;
    ++madeThisFrame_;
    Mask& m = masks_[key];  // stays empty (refused) when it cannot be rasterised
    m.lastUsed = frame_;
    try {
        SDL_Surface* s =
            PictureRasterizer::rasterize(Content::current()->json("art/" + picture + ".json"),
                                         width / info->designSize.x, picture);
        if (s) {
            readMask(s, m);
            SDL_FreeSurface(s);
        }
    } catch (const ContentError&) {
        // The picture library logs the broken picture when the particles fall back to it.
    }
    return m.width > 0 ? &m : nullptr;
}

bool ParticleCanvas::begin(const SDL_Rect& bounds) {
    if (!renderer_ || bounds.w < 1 || bounds.h < 1 || bounds.w > LargestSide ||
        bounds.h > LargestSide || bounds.w * bounds.h > LargestArea)
        return false;
    bounds_ = bounds;
    through_.assign(std::size_t(bounds.w) * bounds.h, 255);
    return true;
}

void ParticleCanvas::add(const Mask& m, int x, int y, Uint8 alpha) {
    // Only the part inside the bounds (the caller's bounds hold every particle, clipped to the
    // screen).
    int x0 = std::max(x, bounds_.x), x1 = std::min(x + m.width, bounds_.x + bounds_.w);
    int y0 = std::max(y, bounds_.y), y1 = std::min(y + m.height, bounds_.y + bounds_.h);
    for (int sy = y0; sy < y1; ++sy) {
        const Uint8* from = m.alpha.data() + std::size_t(sy - y) * m.width + (x0 - x);
        Uint8* to = through_.data() + std::size_t(sy - bounds_.y) * bounds_.w + (x0 - bounds_.x);
        for (int i = 0, n = x1 - x0; i < n; ++i) {
            unsigned a = (from[i] * unsigned(alpha) + 127) / 255;
            to[i] = Uint8((to[i] * (255 - a) + 127) / 255);
        }
    }
}

bool ParticleCanvas::finish(SDL_Color color) {
    const int w = bounds_.w, h = bounds_.h;
    if (!texture_ || textureWidth_ < w || textureHeight_ < h) {
        if (texture_) SDL_DestroyTexture(texture_);
        textureWidth_ = std::max(w, textureWidth_);
        textureHeight_ = std::max(h, textureHeight_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, textureWidth_, textureHeight_);
        if (!texture_) {
            textureWidth_ = textureHeight_ = 0;
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    const Uint32 rgb = Uint32(color.r) << 16 | Uint32(color.g) << 8 | color.b;
    pixels_.resize(through_.size());
    for (std::size_t i = 0; i < through_.size(); ++i)
        pixels_[i] = Uint32(255 - through_[i]) << 24 | rgb;
    // Updating a texture an earlier cloud's copy still waits on sends that copy first.
    SDL_Rect part{0, 0, w, h};
    if (SDL_UpdateTexture(texture_, &part, pixels_.data(), w * 4) != 0 ||
        renderCopy(renderer_, texture_, &part, &bounds_) != 0)
        return false;
    ++clouds_;
    return true;
}

void ParticleCanvas::endFrame() {
    ++frame_;
    madeThisFrame_ = 0;
    std::erase_if(masks_,
                  [this](const auto& m) { return m.second.lastUsed < frame_ - KeepFrames; });
}

}  // namespace engine
