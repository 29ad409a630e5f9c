#include "render/SoftwareCopy.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TT_WIDE_BLEND 1
#endif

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

Uint32 blendOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const Uint32 k = shift == 24 ? 255 : a;
        const Uint32 c = std::min<Uint32>(((sc * k) >> 8) + ((dc * (255 - a)) >> 8), 255);
        out |= c << shift;
    }
    return out;
}

// `andMask` and `orMask` make the alpha byte what SDL's opaque copy leaves (see canCopyHere).
void copyRow(const Uint32* src, Uint32* dst, int n, Uint32 andMask, Uint32 orMask) {
    if (andMask == 0xFFFFFFFFu && orMask == 0) {
        std::memcpy(dst, src, std::size_t(n) * 4);
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = (src[i] & andMask) | orMask;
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

// Each ARGB pixel multiplied by `t` as SDL's modulated blit does: channel * mod / 255.
void tintRow(Uint32* row, int n, SDL_Color t) {
    for (int i = 0; i < n; ++i) {
        const Uint32 p = row[i];
        row[i] = ((p >> 24) * t.a / 255) << 24 | (((p >> 16) & 0xFF) * t.r / 255) << 16 |
                 (((p >> 8) & 0xFF) * t.g / 255) << 8 | ((p & 0xFF) * t.b / 255);
    }
}

// A row blended as SDL blends a scaled or tinted copy (its generic blitters): the source
// premultiplied by its alpha, then d = s + (255 - a) * d / 255 per channel, alpha included.
void blendRowBy255(const Uint32* src, Uint32* dst, int n) {
    for (int i = 0; i < n; ++i) {
        const Uint32 s = src[i], a = s >> 24;
        if (a == 0) continue;  // (255 - 0) * d / 255 is d
        if (a == 255) {
            dst[i] = s;
            continue;
        }
        const Uint32 d = dst[i];
        Uint32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            Uint32 sc = (s >> shift) & 0xFF;
            if (shift < 24) sc = sc * a / 255;
            out |= (sc + (255 - a) * ((d >> shift) & 0xFF) / 255) << shift;
        }
        dst[i] = out;
    }
}

// Pixels of `src` in `dst`, scaled, only where it shows in `shown`: each frame pixel takes the
// source pixel SDL's nearest scaling picks (its 16.16 steps, starting half a step in), gathered
// into a row and put as SDL puts it: SDL scales a blended copy that crosses the frame's edge, or
// a mirrored one, into a scratch picture of the whole destination, made and cleared on every
// draw, and blends that as a copy at its size (blendRow); one inside the frame, or tinted, it
// blends by its generic steps (blendRowBy255). So the frame comes out as SDL's, to the bit.
// Mirrored by `flip`, it is the mirror image of the copy scaled unmirrored, as SDL's is.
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
            if (tinted) tintRow(row.data(), shown.w, t);
            lastRow = sy;
        }
        Uint32* to = copy.frameRow(shown.y + y) + shown.x;
        if (byAlpha)
            blendRowBy255(row.data(), to, shown.w);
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
                    prefetchPixels(copy.sourceRow(sy + y + RowsAhead) + sx, shown.w);
                    prefetchPixels(copy.frameRow(shown.y + y + RowsAhead) + shown.x, shown.w, true);
                }
                copy.put(copy.sourceRow(sy + y) + sx, copy.frameRow(shown.y + y) + shown.x,
                         shown.w);
            }
        }
    }
    closeFrameCopy(texture);
    return true;  // nothing shows at all, as with SDL, when it misses the bounds
}

#ifdef TT_WIDE_BLEND
// The blend eight pixels at a time on processors that have AVX2 (the game is built for any x86-64,
// so it is chosen as it runs); the same steps as blendRow's, lane for lane. Returns how many
// pixels it did.
__attribute__((target("avx2"))) int blendWide(const Uint32* src, Uint32* dst, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i alphaLane =
        _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m256i low8 = _mm256_set1_epi16(0xFF);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a = _mm256_and_si256(s, alphaMask);
        const __m256i clear = _mm256_cmpeq_epi32(a, zero);
        const __m256i opaque = _mm256_cmpeq_epi32(a, alphaMask);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i s16 = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            const __m256i d16 = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
            __m256i k = _mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
            k = _mm256_shufflehi_epi16(k, _MM_SHUFFLE(3, 3, 3, 3));
            const __m256i inverse = _mm256_xor_si256(k, low8);
            k = _mm256_or_si256(k, alphaLane);
            half[h] = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, k), 8),
                                       _mm256_srli_epi16(_mm256_mullo_epi16(d16, inverse), 8));
        }
        // Unpacking and packing both work within each 128-bit half, so pixels keep their places.
        __m256i out = _mm256_packus_epi16(half[0], half[1]);
        out = _mm256_blendv_epi8(out, s, opaque);
        out = _mm256_blendv_epi8(out, d, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

bool wideBlend() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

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
        blendRow(src, dst, n);
    else
        copyRow(src, dst, n, andMask, orMask);
}

void prefetchPixels(const Uint32* pixels, int n, bool forWriting) {
    if (n <= 0) return;
    auto ask = [forWriting](const Uint32* p) {
        if (forWriting)
            __builtin_prefetch(p, 1);
        else
            __builtin_prefetch(p);
    };
    constexpr int PerLine = 16;  // pixels in a 64-byte cache line
    for (int i = 0; i < n; i += PerLine) ask(pixels + i);
    ask(pixels + n - 1);  // the last line too, where the run does not start on a line's first pixel
}

void blendRow(const Uint32* src, Uint32* dst, int n) {
    int i = 0;
#ifdef TT_WIDE_BLEND
    if (wideBlend()) i = blendWide(src, dst, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    // The alpha lane of each pixel multiplies the source by 255 (SDL's mask on that lane).
    const __m128i alphaLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    const __m128i low8 = _mm_set1_epi16(0xFF);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_and_si128(s, alphaMask);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        const __m128i opaque = _mm_cmpeq_epi32(a, alphaMask);
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        auto mix = [&](__m128i s16, __m128i d16) {
            __m128i k = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
            k = _mm_shufflehi_epi16(k, _MM_SHUFFLE(3, 3, 3, 3));
            const __m128i inverse = _mm_xor_si128(k, low8);
            k = _mm_or_si128(k, alphaLane);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, k), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, inverse), 8));
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        __m128i out = _mm_packus_epi16(lo, hi);
        // Clear pixels keep the frame; opaque ones are the source itself.
        out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) dst[i] = blendOne(src[i], dst[i]);
}

}  // namespace engine
