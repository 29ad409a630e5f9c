/*
 * Works on single rows of pixels or coverage bytes: blending, tinting, copying, fading by a stamp,
 * turning premultiplied floats into bytes, and finding which source pixels a slanted walk lands
 * on. Several of these take a Form, which picks between plain C++, SSE2 and AVX2 versions kept in
 * the unnamed namespace. The public functions at the end choose the version, let the wide one do
 * its whole groups and hand the rest to a narrower one. No row's work depends on an earlier call:
 * the only things kept are a constant mask table and the cached answers about the processor.
 */
#include "render/software/PixelRows.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "render/ColorUtil.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The AVX2 functions carry a target attribute of their own, so they are compiled even when the
// rest of the build is not for AVX2. They may therefore run only after runs(Form::Avx2) has said
// yes.
#define TT_AVX2 1
#endif

namespace engine::PixelRows {

namespace {

#if defined(__SSE2__)
// True for Avx2 as well as Sse2: a function with no AVX2 version, or with pixels left over from
// one, goes on to the SSE2 version.
bool wide(Form form) {
    return form != Form::Plain;
}
#endif

// --- Plain forms ----------------------------------------------------------------------------

Uint32 blendOne(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    // Not only a shortcut: the shift below divides by 256, not 255, so a clear pixel over 200
    // would give 200 * 255 >> 8 = 199 and darken the frame at each pass. Opaque pixels would lose
    // one in the same way.
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        // The source's alpha is not multiplied by itself, only its colours are. Half-clear 200 (a
        // = 128) over 100 gives 100 + 49 = 149, and its alpha over 255 gives 127 + 126 = 253.
        const Uint32 k = shift == 24 ? 255 : a;
        const Uint32 c = std::min<Uint32>(((sc * k) >> 8) + ((dc * (255 - a)) >> 8), 255);
        out |= c << shift;
    }
    return out;
}

// `to` holds how much still shows through, and each stamp lowers it. Coverage 255 at alpha 128
// gives a = 128, so a 200 in `to` becomes 200 * 127 / 255, rounded to 100. Adding 127 before
// dividing rounds to nearest.
void stampPlain(const Uint8* from, Uint8* to, int n, Uint8 alpha) {
    for (int i = 0; i < n; ++i) {
        unsigned a = (from[i] * unsigned(alpha) + 127) / 255;
        to[i] = Uint8((to[i] * (255 - a) + 127) / 255);
    }
}

void unpremultiplyOne(const float* s, Uint8* out, bool bgra) {
    float a = s[3];
    // A pixel of zero alpha has no colour to recover, so it comes out as zeros instead of dividing
    // by zero.
    float inv = a > 0 ? 1.0f / a : 0.0f;
    out[bgra ? 2 : 0] = toByte(s[0] * inv);
    out[1] = toByte(s[1] * inv);
    out[bgra ? 0 : 2] = toByte(s[2] * inv);
    out[3] = toByte(a);
}

// --- SSE2 forms -----------------------------------------------------------------------------

#if defined(__SSE2__)
// Returns how many pixels it did: whole fours.
int blendSse2(const Uint32* src, Uint32* dst, int n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    // The alpha lane of each pixel multiplies the source by 255 (SDL's mask on that lane).
    const __m128i alphaLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    // For a value of 0 to 255, an exclusive or with 0xFF is the same as 255 minus it.
    const __m128i low8 = _mm_set1_epi16(0xFF);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_and_si128(s, alphaMask);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        const __m128i opaque = _mm_cmpeq_epi32(a, alphaMask);
        // Four clear pixels leave the frame as it is, so it is neither read nor written.
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        if (_mm_movemask_epi8(opaque) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        auto mix = [&](__m128i s16, __m128i d16) {
            // Copies each pixel's alpha, the highest of its four 16-bit lanes, into all four, so
            // that every channel is multiplied by it.
            __m128i k = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
            k = _mm_shufflehi_epi16(k, _MM_SHUFFLE(3, 3, 3, 3));
            // Must be taken before alphaLane is put in: after that the alpha lane of k is 255, its
            // inverse would be 0 and the frame's own alpha would be lost.
            const __m128i inverse = _mm_xor_si128(k, low8);
            k = _mm_or_si128(k, alphaLane);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, k), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, inverse), 8));
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        // Puts the two halves back in the order they were unpacked from, so pixel i of the result
        // is pixel i of the source.
        __m128i out = _mm_packus_epi16(lo, hi);
        // Clear pixels keep the frame; opaque ones are the source itself.
        out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    return i;
}

// The first `n` of a vector's lanes kept, the rest zero: 32 bytes of 0xFF then 32 of zero, read
// from 32 - n.
constexpr std::array<Uint8, 64> laneMask() {
    std::array<Uint8, 64> m{};
    for (int i = 0; i < 32; ++i) m[std::size_t(i)] = 255;
    return m;
}
// With 5 bytes left the read starts at 27 and gives five of 0xFF and then zeros. Even a 32-byte
// read stays inside the table, as it starts at 31 at the latest.
alignas(64) constexpr std::array<Uint8, 64> LaneMask = laneMask();

// round(x / 255) for x up to 255 * 255, as (x + 127) / 255 without a division.
__m128i divide255(__m128i x) {
    // The sums fit 16 unsigned bits: 65025 + 128 + 254 is 65407. For 25400 it is 25528 + 99 =
    // 25627, and shifted by 8 that is 100, as 25400 / 255 rounds to.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// What `left` (16-bit lanes) lets through once `cover` at `alpha` is laid over it.
__m128i layOver(__m128i cover, __m128i left, __m128i alpha) {
    const __m128i a = divide255(_mm_mullo_epi16(cover, alpha));
    return divide255(_mm_mullo_epi16(left, _mm_sub_epi16(_mm_set1_epi16(255), a)));
}

// Works in whole sixteens to the end, so both rows need memory up to the next multiple of 16 past
// `n`. The bytes of `to` beyond `n` are written back with their own value, since masked coverage
// of 0 lets everything through; another thread must not be changing them meanwhile.
void stampSse2(const Uint8* from, Uint8* to, int n, Uint8 alpha) {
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

// unpremultiplyOne for four pixels at once, with the same sums: every pixel of a picture passes
// here.
void unpremultiplyFour(const float* s, Uint8* out, bool bgra) {
    __m128 r = _mm_loadu_ps(s), g = _mm_loadu_ps(s + 4), b = _mm_loadu_ps(s + 8),
           a = _mm_loadu_ps(s + 12);
    // Turns four RGBA pixels into one vector for each channel, so one division serves a whole
    // pixel's colours and four pixels are done together.
    _MM_TRANSPOSE4_PS(r, g, b, a);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    // Inside a shape all four are opaque, and 1 / 1 is 1: the division is left out.
    __m128 inv = _mm_movemask_ps(_mm_cmpeq_ps(a, one)) == 0xF
                     ? one
                     : _mm_and_ps(_mm_div_ps(one, a), _mm_cmpgt_ps(a, zero));
    auto byte = [&](__m128 v) {
        // Rounding can leave a premultiplied colour above its alpha: 0.6 at alpha 0.5 comes to
        // 1.2, which would spill into the neighbouring byte if it were not held to 1.
        v = _mm_min_ps(_mm_max_ps(v, zero), one);
        return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    };
    __m128i ri = byte(_mm_mul_ps(r, inv)), gi = byte(_mm_mul_ps(g, inv)),
            bi = byte(_mm_mul_ps(b, inv)), ai = byte(a);
    // Red goes to the lowest byte, the first in memory on x86; swapping the two vectors puts blue
    // there instead.
    if (bgra) std::swap(ri, bi);
    __m128i px = _mm_or_si128(_mm_or_si128(ri, _mm_slli_epi32(gi, 8)),
                              _mm_or_si128(_mm_slli_epi32(bi, 16), _mm_slli_epi32(ai, 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), px);
}

// Four landings at a time, each as one multiply-add of its two 16-bit whole parts. Returns how
// many it did.
int landingsSse2(int u, int v, int du, int dv, int rowPixels, int* at, int n) {
    __m128i us = _mm_setr_epi32(u, u + du, u + 2 * du, u + 3 * du);
    __m128i vs = _mm_setr_epi32(v, v + dv, v + 2 * dv, v + 3 * dv);
    const __m128i du4 = _mm_set1_epi32(4 * du), dv4 = _mm_set1_epi32(4 * dv);
    const __m128i whole = _mm_set1_epi32(int(0xFFFF0000u));
    // The low 16 bits multiply u's whole part by 1, the high ones v's by rowPixels. Both factors
    // are read as signed, so a negative position works but rowPixels must not exceed 32767. With u
    // at 2.5, v at 3 and rows of 100 pixels the sum is 302.
    const __m128i weights = _mm_set1_epi32((rowPixels << 16) | 1);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i both = _mm_or_si128(_mm_and_si128(vs, whole), _mm_srli_epi32(us, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), _mm_madd_epi16(both, weights));
        us = _mm_add_epi32(us, du4);
        vs = _mm_add_epi32(vs, dv4);
    }
    return i;
}
#endif

// --- AVX2 forms -----------------------------------------------------------------------------

#ifdef TT_AVX2
// The blend eight pixels at a time, the same steps as blendSse2's, lane for lane. Returns how
// many pixels it did.
__attribute__((target("avx2"))) int blendAvx2(const Uint32* src, Uint32* dst, int n) {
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
        // All 32 mask bits set read as the int -1.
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

__attribute__((target("avx2"))) __m256i divide255Avx2(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// As stampSse2, but in steps of 32, so both rows need memory up to the next multiple of 32 past
// `n`.
__attribute__((target("avx2"))) void stampAvx2(const Uint8* from, Uint8* to, int n, Uint8 alpha) {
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
            const __m256i a = divide255Avx2(_mm256_mullo_epi16(c, k));
            half[h] = divide255Avx2(_mm256_mullo_epi16(l, _mm256_sub_epi16(full, a)));
        }
        // Unpacking and packing both work within each 128-bit half, so pixels keep their places.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_packus_epi16(half[0], half[1]));
    }
}
#endif

}  // namespace

// Whether this build and this processor can run `form`. SSE2 is settled when compiling, AVX2 only
// by asking the processor, which is done once and remembered.
bool runs(Form form) {
    switch (form) {
        case Form::Plain:
            return true;
        case Form::Sse2:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case Form::Avx2:
#ifdef TT_AVX2
        {
            static const bool has = __builtin_cpu_supports("avx2");
            return has;
        }
#else
            return false;
#endif
    }
    return false;
}

Form fastest() {
    static const Form best = runs(Form::Avx2)   ? Form::Avx2
                             : runs(Form::Sse2) ? Form::Sse2
                                                : Form::Plain;
    return best;
}

// Each version takes up where the wider one stopped: 15 pixels are 8 by AVX2, 4 by SSE2 and 3
// singly. They give the same bytes, so where a row is split does not show. Avx2 on a processor
// without it falls back to SSE2.
void blend(const Uint32* src, Uint32* dst, int n, Form form) {
    int i = 0;
#ifdef TT_AVX2
    if (form == Form::Avx2 && runs(Form::Avx2)) i = blendAvx2(src, dst, n);
#endif
#if defined(__SSE2__)
    if (wide(form)) i += blendSse2(src + i, dst + i, n - i);
#endif
    for (; i < n; ++i) dst[i] = blendOne(src[i], dst[i]);
}

// Divides by 255 where blend shifts by 8, so the two differ slightly: white at alpha 128 over
// white gives 128 + 127 = 255 here, but 253 in blend.
void blendBy255(const Uint32* src, Uint32* dst, int n) {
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
            // The source's part is at most a and the frame's at most 255 - a, so a channel cannot
            // carry into the next one.
            out |= (sc + (255 - a) * ((d >> shift) & 0xFF) / 255) << shift;
        }
        dst[i] = out;
    }
}

// Each channel is scaled by its own part of `t` and rounded down: 255 leaves it unchanged, 128
// makes 200 into 100. The colours are not scaled by t.a, which suits pixels that are not
// premultiplied.
void tint(Uint32* row, int n, SDL_Color t) {
    for (int i = 0; i < n; ++i) {
        const Uint32 p = row[i];
        row[i] = ((p >> 24) * t.a / 255) << 24 | (((p >> 16) & 0xFF) * t.r / 255) << 16 |
                 (((p >> 8) & 0xFF) * t.g / 255) << 8 | ((p & 0xFF) * t.b / 255);
    }
}

// Keeps the bits in andMask and then sets those in orMask: 0x00FFFFFF with 0xFF000000 makes every
// pixel opaque. The rows must not overlap, as masks that change nothing lead to memcpy.
void copy(const Uint32* src, Uint32* dst, int n, Uint32 andMask, Uint32 orMask) {
    if (andMask == 0xFFFFFFFFu && orMask == 0) {
        std::memcpy(dst, src, std::size_t(n) * 4);
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = (src[i] & andMask) | orMask;
}

// The wide versions finish the row themselves, so no plain tail follows, and they touch memory
// past `n`: for 40 bytes SSE2 reaches 48 and AVX2 64. Only the plain version stops at `n`.
void stamp(const Uint8* from, Uint8* to, int n, Uint8 alpha, Form form) {
#ifdef TT_AVX2
    if (form == Form::Avx2 && runs(Form::Avx2)) return stampAvx2(from, to, n, alpha);
#endif
#if defined(__SSE2__)
    if (wide(form)) return stampSse2(from, to, n, alpha);
#endif
    stampPlain(from, to, n, alpha);
}

void unpremultiply(const float* src, Uint8* out, int n, bool bgra, Form form) {
    int x = 0;
#if defined(__SSE2__)
    if (wide(form))
        for (; x + 4 <= n; x += 4) unpremultiplyFour(src + x * 4, out + x * 4, bgra);
#endif
    for (; x < n; ++x) unpremultiplyOne(src + x * 4, out + x * 4, bgra);
}

// Positions are 16.16 fixed point, and each result is an index in pixels from the start of the
// picture. Nothing is clipped here, so the caller has to keep the walk inside the picture before
// reading through the indices.
void landings(int u, int v, int du, int dv, int rowPixels, int* at, int n, Form form) {
    int i = 0;
#if defined(__SSE2__)
    if (wide(form)) i = landingsSse2(u, v, du, dv, rowPixels, at, n);
    // Moves the start past the landings already done, so the plain loop goes on from the next one.
    u += i * du, v += i * dv;
#endif
    for (; i < n; ++i, u += du, v += dv) at[i] = (v >> 16) * rowPixels + (u >> 16);
}

void prefetch(const Uint32* pixels, int n, bool forWriting) {
    // An empty run has no last pixel; n - 1 below would point before its start.
    if (n <= 0) return;
    // The builtin needs its read-or-write argument as a compile-time constant, hence two calls
    // instead of passing forWriting on.
    auto ask = [forWriting](const Uint32* p) {
        if (forWriting)
            __builtin_prefetch(p, 1);
        else
            __builtin_prefetch(p);
    };
    constexpr int PerLine = 16;  // pixels in a 64-byte cache line
    for (int i = 0; i < n; i += PerLine) ask(pixels + i);
    // A run of 16 pixels starting at the tenth of a line reaches into a second line, but the loop
    // asks only for the first.
    ask(pixels + n - 1);  // the last line too, where the run does not start on a line's first pixel
}

}  // namespace engine::PixelRows
