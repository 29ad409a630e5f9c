#include "fx/ParticleCanvas.hpp"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "render/PictureLibrary.hpp"
#include "render/PictureRasterizer.hpp"
#include "render/SoftwareCopy.hpp"

namespace engine {

namespace {
// A row of coverage is stamped a whole vector at a time, the tail too: past the row's end the
// coverage reads as none, which leaves what lies there as it was. So both the masks and the canvas
// keep this many bytes beyond their last row.
constexpr int StampSlack = 32;

// Where a row of coverage starts and ends, both 0 when it has none.
std::pair<int, int> covered(const Uint8* row, int n) {
    int first = 0, end = n;
    while (first < n && row[first] == 0) ++first;
    if (first == n) return {0, 0};
    while (row[end - 1] == 0) --end;
    return {first, end};
}

// The coverage of a rasterised picture, and whether all of it is white.
void readMask(SDL_Surface* s, ParticleCanvas::Mask& m) {
    m.width = s->w;
    m.height = s->h;
    m.alpha.resize(std::size_t(s->w) * s->h + StampSlack);
    m.rows.resize(std::size_t(s->h));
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
        m.rows[std::size_t(y)] = covered(m.alpha.data() + std::size_t(y) * s->w, s->w);
    }
    SDL_UnlockSurface(s);
}

#if defined(__SSE2__)
// The first `n` of a vector's lanes kept, the rest zero: 32 bytes of 0xFF then 32 of zero, read
// from 32 - n.
constexpr std::array<Uint8, 64> laneMask() {
    std::array<Uint8, 64> m{};
    for (int i = 0; i < 32; ++i) m[std::size_t(i)] = 255;
    return m;
}
alignas(64) constexpr std::array<Uint8, 64> LaneMask = laneMask();

// round(x / 255) for x up to 255 * 255, as (x + 127) / 255 without a division.
__m128i divide255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// What `left` (16-bit lanes) lets through once `cover` at `alpha` is laid over it.
__m128i layOver(__m128i cover, __m128i left, __m128i alpha) {
    const __m128i a = divide255(_mm_mullo_epi16(cover, alpha));
    return divide255(_mm_mullo_epi16(left, _mm_sub_epi16(_mm_set1_epi16(255), a)));
}

void stampNarrow(const Uint8* from, Uint8* to, int n, Uint8 alpha) {
    const __m128i zero = _mm_setzero_si128();
    // Broadcast in registers: a 16-bit store read back as a vector stalls every row.
    const __m128i k = _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_cvtsi32_si128(alpha), 0), 0);
    for (int i = 0; i < n; i += 16) {
        __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        if (n - i < 16)
            f = _mm_and_si128(f, _mm_loadu_si128(reinterpret_cast<const __m128i*>(LaneMask.data() +
                                                                                  32 - (n - i))));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i lo = layOver(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(t, zero), k);
        const __m128i hi = layOver(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(t, zero), k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(lo, hi));
    }
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define TT_WIDE_STAMP 1
// The same lane for lane, 32 at a time on processors with AVX2 (chosen as the game runs).
__attribute__((target("avx2"))) __m256i divide255Wide(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) void stampWide(const Uint8* from, Uint8* to, int n, Uint8 alpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k = _mm256_set1_epi16(alpha);
    const __m256i full = _mm256_set1_epi16(255);
    for (int i = 0; i < n; i += 32) {
        __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        if (n - i < 32)
            f = _mm256_and_si256(f, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                        LaneMask.data() + 32 - (n - i))));
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i c = h ? _mm256_unpackhi_epi8(f, zero) : _mm256_unpacklo_epi8(f, zero);
            const __m256i l = h ? _mm256_unpackhi_epi8(t, zero) : _mm256_unpacklo_epi8(t, zero);
            const __m256i a = divide255Wide(_mm256_mullo_epi16(c, k));
            half[h] = divide255Wide(_mm256_mullo_epi16(l, _mm256_sub_epi16(full, a)));
        }
        // Unpacking and packing both work within each 128-bit half, so pixels keep their places.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_packus_epi16(half[0], half[1]));
    }
}

bool wideStamp() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Lays `n` pixels of coverage `from` at `alpha` over `to`: each lets through what it does not
// cover. Reads and rewrites up to StampSlack bytes past the row (see there).
void stampRow(const Uint8* from, Uint8* to, int n, Uint8 alpha) {
#ifdef TT_WIDE_STAMP
    if (wideStamp()) return stampWide(from, to, n, alpha);
#endif
#if defined(__SSE2__)
    stampNarrow(from, to, n, alpha);
#else
    for (int i = 0; i < n; ++i) {
        unsigned a = (from[i] * unsigned(alpha) + 127) / 255;
        to[i] = Uint8((to[i] * (255 - a) + 127) / 255);
    }
#endif
}
}  // namespace

ParticleCanvas::~ParticleCanvas() {
    if (texture_) SDL_DestroyTexture(texture_);
}

ParticleCanvas::Widths& ParticleCanvas::masksOf(const std::string& picture) {
    if (lastPicture_ == masks_.end() || lastPicture_->first != picture)
        lastPicture_ = masks_.try_emplace(picture).first;
    return lastPicture_->second;
}

const ParticleCanvas::Mask* ParticleCanvas::mask(const std::string& picture, int width) {
    Widths& widths = masksOf(picture);
    if (auto it = widths.find(width); it != widths.end()) {
        it->second.lastUsed = frame_;
        return it->second.width > 0 ? &it->second : nullptr;
    }
    const Picture* info = PictureLibrary::describe(picture);
    if (!info || width < 1 || !(info->designSize.x > 0)) return nullptr;
    if (double(width) * width * info->designSize.y / info->designSize.x > LargestMask)
        return nullptr;
    if (madeThisFrame_ >= MasksPerFrame) return nullptr;
    ++madeThisFrame_;
    Mask& m = widths[width];  // stays empty (refused) when it cannot be rasterised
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
    // Left as it is: a row is cleared only as far as particles reach into it.
    through_.resize(std::size_t(bounds.w) * bounds.h + StampSlack);
    spans_.assign(std::size_t(bounds.h), Span{0, 0});
    return true;
}

inline void ParticleCanvas::widen(int row, int lo, int hi) {
    Span& s = spans_[std::size_t(row)];
    Uint8* line = through_.data() + std::size_t(row) * bounds_.w;
    if (s.lo >= s.hi) {
        std::fill(line + lo, line + hi, Uint8(255));
        s = {lo, hi};
        return;
    }
    if (lo < s.lo) {
        std::fill(line + lo, line + s.lo, Uint8(255));
        s.lo = lo;
    }
    if (hi > s.hi) {
        std::fill(line + s.hi, line + hi, Uint8(255));
        s.hi = hi;
    }
}

void ParticleCanvas::add(const Mask& m, int x, int y, Uint8 alpha) {
    if (alpha == 0) return;
    // Only the part inside the bounds (the caller's bounds hold every particle, clipped to the
    // screen).
    const int left = bounds_.x, top = bounds_.y;
    const int y0 = std::max(y, top), y1 = std::min(y + m.height, top + bounds_.h);
    for (int sy = y0; sy < y1; ++sy) {
        const auto [first, end] = m.rows[std::size_t(sy - y)];
        const int x0 = std::max(x + first, left), x1 = std::min(x + end, left + bounds_.w);
        if (x0 >= x1) continue;
        const int row = sy - top;
        widen(row, x0 - left, x1 - left);
        stampRow(m.alpha.data() + std::size_t(sy - y) * m.width + (x0 - x),
                 through_.data() + std::size_t(row) * bounds_.w + (x0 - left), x1 - x0, alpha);
    }
}

void ParticleCanvas::colorSpan(int row, int lo, int hi, Uint32 rgb, Uint32* out) const {
    const Uint8* through = through_.data() + std::size_t(row) * bounds_.w;
    for (int i = lo; i < hi; ++i) out[i - lo] = Uint32(255 - through[i]) << 24 | rgb;
}

bool ParticleCanvas::blendIntoFrame(Uint32 rgb) {
    FramePart part;
    if (!framePart(renderer_, bounds_, part)) return false;
    const int dx = part.shown.x - bounds_.x, dy = part.shown.y - bounds_.y;
    pixels_.resize(std::size_t(bounds_.w));
    for (int y = 0; y < part.shown.h; ++y) {
        const Span s = spans_[std::size_t(dy + y)];
        const int lo = std::max(s.lo, dx), hi = std::min(s.hi, dx + part.shown.w);
        if (lo >= hi) continue;
        colorSpan(dy + y, lo, hi, rgb, pixels_.data());
        blendRow(pixels_.data(), part.pixels + std::size_t(y) * part.pitch + (lo - dx), hi - lo);
    }
    ++cloudsIntoFrame_;
    return true;
}

bool ParticleCanvas::copyThroughTexture(Uint32 rgb) {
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
    pixels_.assign(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const Span s = spans_[std::size_t(y)];
        if (s.lo < s.hi) colorSpan(y, s.lo, s.hi, rgb, pixels_.data() + std::size_t(y) * w + s.lo);
    }
    // Updating a texture an earlier cloud's copy still waits on sends that copy first.
    SDL_Rect part{0, 0, w, h};
    return SDL_UpdateTexture(texture_, &part, pixels_.data(), w * 4) == 0 &&
           renderCopy(renderer_, texture_, &part, &bounds_) == 0;
}

bool ParticleCanvas::finish(SDL_Color color) {
    const Uint32 rgb = Uint32(color.r) << 16 | Uint32(color.g) << 8 | color.b;
    if (!blendIntoFrame(rgb) && !copyThroughTexture(rgb)) return false;
    ++clouds_;
    return true;
}

void ParticleCanvas::endFrame() {
    ++frame_;
    madeThisFrame_ = 0;
    for (auto& [picture, widths] : masks_)
        std::erase_if(widths,
                      [this](const auto& m) { return m.second.lastUsed < frame_ - KeepFrames; });
    std::erase_if(masks_, [](const auto& p) { return p.second.empty(); });
    lastPicture_ = masks_.end();
}

}  // namespace engine
