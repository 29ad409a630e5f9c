#pragma once
// Every operation the software drawing does on rows of pixels, in one place: each in a plain form
// and, where this build and the processor have them, SSE2 and AVX2 forms giving the same bytes
// (tests hold each to the plain one). The game is built for any x86-64 (and for the browser, where
// only the plain forms exist), so AVX2 is chosen as it runs, from one check of the processor.
//
// Two blends, because SDL has two: its per-pixel alpha blitter, which the copies at their size
// match, rounds down by shifts; its generic blitter, taken for scaled and tinted copies, divides
// by 255. The particles' coverage rounds to the nearest (their own, matched to SDL in its tests).
#include <SDL.h>

namespace engine::PixelRows {

enum class Form { Plain, Sse2, Avx2 };
// The widest form this build and processor run (the processor is asked once).
Form fastest();
// Whether `form` runs here. An operation without it takes the next narrower one.
bool runs(Form form);

// `n` ARGB pixels of `src` blended over `dst` as SDL blends per-pixel alpha: a clear pixel leaves
// the frame, an opaque one replaces it, others mix by (s * a >> 8) + (d * (255 - a) >> 8) per
// channel (alpha included, at 255 for the source).
void blend(const Uint32* src, Uint32* dst, int n, Form form = fastest());
// As SDL's generic blitter blends a scaled or tinted copy: the source premultiplied by its
// alpha, then d = s + (255 - a) * d / 255 per channel, alpha included.
void blendBy255(const Uint32* src, Uint32* dst, int n);
// Each ARGB pixel multiplied by `t` as SDL's modulated blit does: channel * mod / 255.
void tint(Uint32* row, int n, SDL_Color t);
// An opaque copy; `andMask` and `orMask` make the alpha byte what SDL's copy leaves.
void copy(const Uint32* src, Uint32* dst, int n, Uint32 andMask, Uint32 orMask);

// Coverage `from` at `alpha` laid over the light `to` lets through: each byte keeps what its
// cover does not take, round(to * (255 - round(from * alpha / 255)) / 255). The wide forms read
// and rewrite up to StampSlack bytes past the row, where a cover of 0 leaves them as they were,
// so both rows need that many bytes beyond their end.
constexpr int StampSlack = 32;
void stamp(const Uint8* from, Uint8* to, int n, Uint8 alpha, Form form = fastest());

// `n` premultiplied float pixels (r, g, b, a) as bytes of straight colour, in memory order
// r, g, b, a (or b, g, r, a with `bgra`), each channel rounded to the nearest of 255 steps.
void unpremultiply(const float* src, Uint8* out, int n, bool bgra, Form form = fastest());

// Where `n` steps of a walk land in a source of rows `rowPixels` apart (below 32768), in pixels
// from its first: from (u, v) in 16.16 fixed point on, (du, dv) a step, every step inside it.
void landings(int u, int v, int du, int dv, int rowPixels, int* at, int n, Form form = fastest());

// Asks the processor for the cache lines of `n` pixels ahead of their use, to be read or written.
void prefetch(const Uint32* pixels, int n, bool forWriting = false);

}  // namespace engine::PixelRows
