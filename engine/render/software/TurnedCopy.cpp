#include "render/software/TurnedCopy.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "render/software/PixelRows.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

namespace {

constexpr int One = 1 << 16;  // a pixel in SDL's 16.16 fixed point
constexpr int Half = One / 2;
// Boxes past this would overflow SDL's fixed point (and no picture of ours is that large).
constexpr int LargestSide = 8192;

// Where SDL puts a turned copy and how it walks the source, worked out in SDL's own steps (the
// same doubles, the same cuts to whole numbers), so each frame pixel takes the source pixel
// SDL's would.
struct Turn {
    SDL_Rect box;            // the turned picture's box, about the copy's whole-pixel corner
    int quarter = -1;        // 0..3 for a whole number of quarter turns, which SDL copies exactly
    int icos = 0, isin = 0;  // a step right along a box row, in source pixels (not quarters)
    SDL_FPoint center;
};

Turn layOut(int w, int h, double angle, SDL_FPoint center) {
    const double radians = angle * (M_PI / 180.0);
    const double s = std::sin(radians), c = std::cos(radians);
    // The box around the turned centres of the corner pixels.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    const double cornerX[4] = {0.5, w - 0.5, 0.5, w - 0.5};
    const double cornerY[4] = {0.5, 0.5, h - 0.5, h - 0.5};
    for (int i = 0; i < 4; ++i) {
        const double x = cornerX[i] - center.x, y = cornerY[i] - center.y;
        const double tx = c * x - s * y + center.x, ty = s * x + c * y + center.y;
        minX = i ? std::min(minX, tx) : tx, maxX = i ? std::max(maxX, tx) : tx;
        minY = i ? std::min(minY, ty) : ty, maxY = i ? std::max(maxY, ty) : ty;
    }
    Turn turn;
    turn.box.x = int(std::floor(minX));
    turn.box.y = int(std::floor(minY));
    turn.box.w = int(std::ceil(maxX)) - turn.box.x;
    turn.box.h = int(std::ceil(maxY)) - turn.box.y;
    turn.center = center;
    // The walk goes from the box back into the source, so it turns the other way.
    turn.isin = int(-s * 65536.0);
    turn.icos = int(c * 65536.0);
    const int quarters = int(angle / 90);
    if (quarters == angle / 90) {
        turn.quarter = (quarters % 4 + 4) % 4;
        const bool across = turn.quarter & 1;
        turn.box.w = across ? h : w;
        turn.box.h = across ? w : h;
    }
    return turn;
}

// A source position along a box row: `start` at the row's first pixel, `step` per pixel, both
// 16.16 source pixels.
struct Axis {
    std::int64_t start, step;
};

// Where SDL's walk along box row `y` starts in the source, unmirrored.
void rowStart(const Turn& t, int w, int h, int y, Axis& u, Axis& v) {
    if (t.quarter >= 0) {
        // Exact quarter turns: source pixel centres, one whole pixel a step.
        const std::int64_t right = std::int64_t(w - 1) * One + Half,
                           bottom = std::int64_t(h - 1) * One + Half, down = std::int64_t(y) * One;
        switch (t.quarter) {
            case 0:
                u = {Half, One}, v = {Half + down, 0};
                break;
            case 1:
                u = {Half + down, 0}, v = {bottom, -One};
                break;
            case 2:
                u = {right, -One}, v = {bottom - down, 0};
                break;
            default:
                u = {right - down, 0}, v = {Half, One};
                break;
        }
        return;
    }
    const int cx = int(t.center.x * 65536.0), cy = int(t.center.y * 65536.0);
    const double sx = t.box.x + 0.5 - t.center.x, sy = t.box.y + y + 0.5 - t.center.y;
    u = {int((t.icos * sx - t.isin * sy) + cx - Half), t.icos};
    v = {int((t.isin * sx + t.icos * sy) + cy - Half), t.isin};
}

// The least whole x at which start + x * step reaches `bound` (step > 0): found in floating point
// and set right by whole steps, as 64-bit division on every row cost more than the row's pixels.
std::int64_t firstReaching(std::int64_t start, std::int64_t step, std::int64_t bound) {
    auto x = std::int64_t(std::ceil(double(bound - start) / double(step)));
    while (start + (x - 1) * step >= bound) --x;
    while (start + x * step < bound) ++x;
    return x;
}

// Narrows [lo, hi) to the steps x at which `a` stays inside [0, size) whole source pixels.
void keepInside(const Axis& a, int size, int& lo, int& hi) {
    const std::int64_t end = std::int64_t(size) * One;
    if (a.step == 0) {
        if (a.start < 0 || a.start >= end) hi = lo;
        return;
    }
    // Walking backwards, x' = -x walks forwards.
    const std::int64_t step = a.step > 0 ? a.step : -a.step;
    std::int64_t first = firstReaching(a.start, step, 0), past = firstReaching(a.start, step, end);
    if (a.step < 0) std::swap(first, past), first = 1 - first, past = 1 - past;
    lo = int(std::max<std::int64_t>(lo, first));
    hi = int(std::min<std::int64_t>(hi, past));
}

// Mirrored the source walks from its other side: pixel i becomes size - 1 - i.
void mirror(Axis& a, int size) {
    a.start = std::int64_t(size) * One - 1 - a.start;
    a.step = -a.step;
}

// The source is cold in memory when a frame draws it (the frame and the landscape have passed
// through the cache since), and a turned walk crosses its rows at a slant the processor does not
// see coming: asked for all at once up front, its reads overlap instead of waiting one by one.
void fetchAhead(const FrameCopy& copy, const SDL_Rect& src) {
    if (std::int64_t(src.w) * src.h > (1 << 18)) return;  // a large one is mostly cut off
    for (int y = 0; y < src.h; ++y) PixelRows::prefetch(copy.sourceRow(src.y + y) + src.x, src.w);
}

void drawTurn(const FrameCopy& copy, const SDL_Rect& src, const Turn& t, int left, int top,
              SDL_RendererFlip flip) {
    fetchAhead(copy, src);
    const SDL_Rect& b = copy.bounds;
    const int firstRow = std::max(0, b.y - top), endRow = std::min(t.box.h, b.y + b.h - top);
    const Uint32* origin = copy.sourceRow(src.y) + src.x;
    constexpr int Chunk = 256;
    Uint32 picked[Chunk];
    int at[Chunk];
    for (int y = firstRow; y < endRow; ++y) {
        Axis u, v;
        rowStart(t, src.w, src.h, y, u, v);
        if (flip & SDL_FLIP_HORIZONTAL) mirror(u, src.w);
        if (flip & SDL_FLIP_VERTICAL) mirror(v, src.h);
        int lo = std::max(0, b.x - left), hi = std::min(t.box.w, b.x + b.w - left);
        keepInside(u, src.w, lo, hi);
        keepInside(v, src.h, lo, hi);
        Uint32* row = copy.frameRow(top + y) + left;
        for (int x = lo; x < hi; x += Chunk) {
            const int n = std::min(Chunk, hi - x);
            PixelRows::landings(int(u.start + x * u.step), int(v.start + x * v.step), int(u.step),
                                int(v.step), copy.pitch / 4, at, n);
            for (int i = 0; i < n; ++i) picked[i] = origin[at[i]];
            copy.put(picked, row + x, n);
        }
    }
}

bool turnHere(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcArea,
              const SDL_FRect& dst, double angle, const SDL_FPoint* center, SDL_RendererFlip flip) {
    FrameCopy copy;
    if (!texture || !canCopyHere(renderer, texture, copy)) return false;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(texture, &scale) != 0 || scale != SDL_ScaleModeNearest)
        return false;
    SDL_Rect src{0, 0, copy.width, copy.height};
    if (srcArea && !SDL_IntersectRect(srcArea, &src, &src)) return true;  // nothing, as with SDL
    // SDL cuts the destination to whole pixels towards zero, and scales first where the sizes
    // then differ.
    const SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    if (at.w != src.w || at.h != src.h || !(std::abs(angle) < 1e6)) return false;
    const SDL_FPoint about = center ? *center : SDL_FPoint{dst.w / 2.0f, dst.h / 2.0f};
    const Turn turn = layOut(at.w, at.h, angle, about);
    if (turn.box.w > LargestSide || turn.box.h > LargestSide) return false;
    if (!openFrameCopy(renderer, texture, copy)) return false;
    if (copy.pitch % 4 != 0 || copy.pitch / 4 >= 32768) {
        closeFrameCopy(texture);
        return false;
    }
    if (turn.box.w > 0 && turn.box.h > 0)
        drawTurn(copy, src, turn, at.x + turn.box.x, at.y + turn.box.y, flip);
    closeFrameCopy(texture);
    return true;
}

}  // namespace

int renderCopyTurned(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                     const SDL_FRect* dst, double angle, const SDL_FPoint* center,
                     SDL_RendererFlip flip) {
    // SDL's own shortcut: not turned, not mirrored.
    if (flip == SDL_FLIP_NONE && int(angle / 360) == angle / 360)
        return renderCopyF(renderer, texture, src, dst);
    if (dst && turnHere(renderer, texture, src, *dst, angle, center, flip)) return 0;
    return SDL_RenderCopyExF(renderer, texture, src, dst, angle, center, flip);
}

}  // namespace engine
