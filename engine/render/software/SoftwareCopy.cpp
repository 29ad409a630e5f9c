#include "render/software/SoftwareCopy.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "render/software/PixelRows.hpp"

namespace engine {

namespace {

struct Frame {
    SDL_Renderer* renderer;
    std::function<SDL_Surface*()> surface;
};

// One display, so one or two renderers at most (tests make their own).
std::vector<Frame>& frames() {
    static std::vector<Frame> all;
    return all;
}

SDL_Surface* frameOf(SDL_Renderer* renderer) {
    for (const Frame& f : frames())
        if (f.renderer == renderer) return f.surface ? f.surface() : nullptr;
    return nullptr;
}

// The part of the frame draws land on: cut to the viewport and the clip rectangle; false when
// that is nothing.
bool drawBounds(SDL_Renderer* renderer, const SDL_Surface* frame, SDL_Rect& bounds) {
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    bounds = {0, 0, std::min(frame->w, view.w), std::min(frame->h, view.h)};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) bounds = {0, 0, 0, 0};
    }
    return bounds.w > 0 && bounds.h > 0;
}

// The frame is drawn into by this renderer without a viewport, scale or target of its own.
bool plainFrame(SDL_Renderer* renderer) {
    if (SDL_GetRenderTarget(renderer)) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    if (sx != 1 || sy != 1) return false;
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    if (lw != 0 || lh != 0) return false;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    return view.x == 0 && view.y == 0;
}

bool unmodulated(SDL_Texture* texture) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    return r == 255 && g == 255 && b == 255 && a == 255;
}

// Whether both are four bytes a pixel in the same red, green and blue order.
bool sameLayout(Uint32 a, Uint32 b) {
    auto xrgb = [](Uint32 f) {
        return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
    };
    return xrgb(a) && xrgb(b);
}

// The frame as it stands once what SDL still holds of earlier draws has landed (and a resized
// window's renderer has taken up its new frame), if it is one we can draw into ourselves.
SDL_Surface* drawableFrame(SDL_Renderer* renderer) {
    SDL_RenderFlush(renderer);
    SDL_Surface* frame = frameOf(renderer);
    if (!frame || SDL_MUSTLOCK(frame) ||
        !sameLayout(SDL_PIXELFORMAT_ARGB8888, frame->format->format))
        return nullptr;
    return frame;
}

// The frame is cold in memory by the time most copies reach it, and a copy's rows lie a
// frame's pitch apart, so the processor's own prefetching starts afresh on every row: asking
// for the rows a little ahead keeps the blend from waiting on each load.
constexpr int RowsAhead = 2;

// Pixels of `src` in `dst`, scaled, only where it shows in `shown`: each frame pixel takes the
// source pixel SDL's nearest scaling picks (its 16.16 steps, starting half a step in), gathered
// into a row and put as SDL puts it: SDL scales a blended copy that crosses the frame's edge, or
// a mirrored one, into a scratch picture of the whole destination, made and cleared on every
// draw, and blends that as a copy at its size (PixelRows::blend); one inside the frame, or tinted,
// it blends by its generic steps (PixelRows::blendBy255). So the frame comes out as SDL's, to the
// bit. Mirrored by `flip`, it is the mirror image of the copy scaled unmirrored, as SDL's is.
void putScaled(const FrameCopy& copy, const SDL_Rect& src, const SDL_Rect& dst,
               const SDL_Rect& shown, int flip) {
    const std::uint64_t stepX = (std::uint64_t(src.w) << 16) / std::uint64_t(dst.w),
                        stepY = (std::uint64_t(src.h) << 16) / std::uint64_t(dst.h);
    auto pick = [](std::uint64_t step, int i, int from, int size, bool mirrored) {
        if (mirrored) i = size - 1 - i;
        return from + int((step / 2 + step * std::uint64_t(i)) >> 16);
    };
    const SDL_Color t = copy.tint;
    const bool tinted = t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255;
    const bool crossing =
        dst.x < 0 || dst.y < 0 || dst.x + dst.w > copy.frame->w || dst.y + dst.h > copy.frame->h;
    const bool byAlpha = copy.blend && (tinted || (!crossing && flip == SDL_FLIP_NONE));
    thread_local std::vector<int> columns;
    thread_local std::vector<Uint32> row;
    columns.resize(std::size_t(shown.w));
    row.resize(std::size_t(shown.w));
    for (int x = 0; x < shown.w; ++x)
        columns[std::size_t(x)] =
            pick(stepX, shown.x - dst.x + x, src.x, dst.w, flip & SDL_FLIP_HORIZONTAL);
    int lastRow = -1;
    for (int y = 0; y < shown.h; ++y) {
        const int sy = pick(stepY, shown.y - dst.y + y, src.y, dst.h, flip & SDL_FLIP_VERTICAL);
        if (sy != lastRow) {  // a row scaled up is gathered once for all the rows it makes
            const Uint32* from = copy.sourceRow(sy);
            for (int x = 0; x < shown.w; ++x) row[std::size_t(x)] = from[columns[std::size_t(x)]];
            if (tinted) PixelRows::tint(row.data(), shown.w, t);
            lastRow = sy;
        }
        Uint32* to = copy.frameRow(shown.y + y) + shown.x;
        if (byAlpha)
            PixelRows::blendBy255(row.data(), to, shown.w);
        else
            copy.put(row.data(), to, shown.w);
    }
}

// Only nearest sampling is scaled here: SDL filters a texture scaled linearly.
bool scaledNearest(SDL_Texture* texture) {
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    return SDL_GetTextureScaleMode(texture, &mode) == 0 && mode == SDL_ScaleModeNearest;
}

// `flip` is taken only while scaling.
bool copyHere(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcArea,
              const SDL_Rect& dst, int flip = SDL_FLIP_NONE) {
    FrameCopy copy;
    if (!texture) return false;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Rect src = srcArea ? *srcArea : SDL_Rect{0, 0, w, h};
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > w ||
        src.y + src.h > h || dst.w <= 0 || dst.h <= 0)
        return false;
    // A tint is taken only while scaling, where SDL's way costs a scratch picture.
    const bool scaled = src.w != dst.w || src.h != dst.h;
    if ((flip != SDL_FLIP_NONE && !scaled) || !canCopyHere(renderer, texture, copy, scaled) ||
        (scaled && !scaledNearest(texture)) || !openFrameCopy(renderer, texture, copy))
        return false;
    SDL_Rect shown;
    if (SDL_IntersectRect(&dst, &copy.bounds, &shown)) {
        if (scaled) {
            putScaled(copy, src, dst, shown, flip);
        } else {
            const int sx = src.x + shown.x - dst.x, sy = src.y + shown.y - dst.y;
            for (int y = 0; y < shown.h; ++y) {
                if (y + RowsAhead < shown.h) {
                    PixelRows::prefetch(copy.sourceRow(sy + y + RowsAhead) + sx, shown.w);
                    PixelRows::prefetch(copy.frameRow(shown.y + y + RowsAhead) + shown.x, shown.w,
                                        true);
                }
                copy.put(copy.sourceRow(sy + y) + sx, copy.frameRow(shown.y + y) + shown.x,
                         shown.w);
            }
        }
    }
    closeFrameCopy(texture);
    return true;  // nothing shows at all, as with SDL, when it misses the bounds
}

}  // namespace

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void setSoftwareFrame(SDL_Renderer* renderer, std::function<SDL_Surface*()> frame) {
    clearSoftwareFrame(renderer);
    if (renderer && isSoftwareRenderer(renderer)) frames().push_back({renderer, std::move(frame)});
}

void clearSoftwareFrame(SDL_Renderer* renderer) {
    std::erase_if(frames(), [&](const Frame& f) { return f.renderer == renderer; });
}

int renderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
               const SDL_Rect* dst) {
    if (dst && copyHere(renderer, texture, src, *dst)) return 0;
    return SDL_RenderCopy(renderer, texture, src, dst);
}

int renderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                const SDL_FRect* dst) {
    return renderCopyMirroredF(renderer, texture, src, dst, SDL_FLIP_NONE);
}

int renderCopyMirroredF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                        const SDL_FRect* dst, SDL_RendererFlip flip) {
    if (dst) {
        // SDL's software renderer cuts a destination to whole pixels the same way.
        SDL_Rect whole{int(dst->x), int(dst->y), int(dst->w), int(dst->h)};
        bool onPixels = float(whole.x) == dst->x && float(whole.y) == dst->y &&
                        float(whole.w) == dst->w && float(whole.h) == dst->h;
        int w = src ? src->w : 0, h = src ? src->h : 0;
        if (!src) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        bool scaled = w != whole.w || h != whole.h;
        if ((onPixels || scaled) && copyHere(renderer, texture, src, whole, flip)) return 0;
    }
    if (flip == SDL_FLIP_NONE) return SDL_RenderCopyF(renderer, texture, src, dst);
    return SDL_RenderCopyExF(renderer, texture, src, dst, 0, nullptr, flip);
}

int fillOpaque(SDL_Renderer* renderer, const SDL_Rect& area, SDL_Color color) {
    FramePart part;
    if (framePart(renderer, area, part)) {
        const Uint32 pixel = (part.hasAlpha ? 0xFF000000u : 0) | Uint32(color.r) << 16 |
                             Uint32(color.g) << 8 | color.b;
        for (int y = 0; y < part.shown.h; ++y)
            std::fill_n(part.pixels + std::size_t(y) * part.pitch, part.shown.w, pixel);
        return 0;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
    return SDL_RenderFillRect(renderer, &area);
}

bool framePart(SDL_Renderer* renderer, const SDL_Rect& area, FramePart& out) {
    if (!plainFrame(renderer)) return false;
    SDL_Surface* frame = drawableFrame(renderer);
    if (!frame) return false;
    out = {};
    out.hasAlpha = frame->format->Amask != 0;
    SDL_Rect bounds;
    if (!drawBounds(renderer, frame, bounds) || !SDL_IntersectRect(&area, &bounds, &out.shown)) {
        out.shown = {};
        return true;
    }
    out.pitch = frame->pitch / 4;
    out.pixels = reinterpret_cast<Uint32*>(static_cast<Uint8*>(frame->pixels) +
                                           std::size_t(out.shown.y) * frame->pitch) +
                 out.shown.x;
    return true;
}

SDL_Texture* makeTexture(SDL_Renderer* renderer, Uint32 format, int w, int h, const void* pixels,
                         int pitch) {
    // Elsewhere a readable texture would keep a second copy of its pixels for nothing.
    const int access = frameOf(renderer) || isSoftwareRenderer(renderer)
                           ? SDL_TEXTUREACCESS_STREAMING
                           : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(renderer, format, access, w, h);
    if (t && pixels && SDL_UpdateTexture(t, nullptr, pixels, pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    return t;
}

bool canCopyHere(SDL_Renderer* renderer, SDL_Texture* texture, FrameCopy& copy, bool tinted) {
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(texture, &format, &access, &copy.width, &copy.height) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || !plainFrame(renderer))
        return false;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    if (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND) return false;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    copy.blend = mode == SDL_BLENDMODE_BLEND && format == SDL_PIXELFORMAT_ARGB8888;
    SDL_GetTextureColorMod(texture, &copy.tint.r, &copy.tint.g, &copy.tint.b);
    SDL_GetTextureAlphaMod(texture, &copy.tint.a);
    if (!unmodulated(texture) && !(tinted && copy.blend)) return false;
    // An opaque copy as SDL makes it: the same layout copied whole, onto alpha-less pixels with
    // the alpha byte cleared, from alpha-less pixels onto ones with alpha made opaque (the frame
    // picks one of the two).
    const bool hasAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    copy.andMask = hasAlpha ? 0x00FFFFFFu : 0xFFFFFFFFu;
    copy.orMask = hasAlpha ? 0 : 0xFF000000u;
    return true;
}

bool openFrameCopy(SDL_Renderer* renderer, SDL_Texture* texture, FrameCopy& copy) {
    SDL_Surface* frame = drawableFrame(renderer);
    if (!frame) return false;
    void* pixels = nullptr;
    if (SDL_LockTexture(texture, nullptr, &pixels, &copy.pitch) != 0) return false;
    copy.pixels = static_cast<const Uint8*>(pixels);
    copy.frame = frame;
    drawBounds(renderer, frame, copy.bounds);
    if (frame->format->Amask)
        copy.andMask = 0xFFFFFFFFu;
    else
        copy.orMask = 0;
    return true;
}

void closeFrameCopy(SDL_Texture* texture) {
    SDL_UnlockTexture(texture);
}

const Uint32* FrameCopy::sourceRow(int y) const {
    return reinterpret_cast<const Uint32*>(pixels + std::size_t(y) * pitch);
}

Uint32* FrameCopy::frameRow(int y) const {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(frame->pixels) +
                                     std::size_t(y) * frame->pitch);
}

void FrameCopy::put(const Uint32* src, Uint32* dst, int n) const {
    if (blend)
        PixelRows::blend(src, dst, n);
    else
        PixelRows::copy(src, dst, n, andMask, orMask);
}

}  // namespace engine
