#include "render/QuadDraw.hpp"

#include <algorithm>
#include <cmath>

#include "render/ColorUtil.hpp"
#include "render/Picture.hpp"
#include "render/software/SoftwareCopy.hpp"
#include "render/software/TurnedCopy.hpp"

namespace engine {

namespace {
// Corners may be off by up to a hundredth of a pixel, so rounding left over from transforms does
// not push a straight quad onto the triangle path.
bool upright(const ScreenQuad& q) {
    constexpr float eps = 0.01f;
    return std::abs(q.corner[0].y - q.corner[1].y) < eps &&
           std::abs(q.corner[2].y - q.corner[3].y) < eps &&
           std::abs(q.corner[0].x - q.corner[3].x) < eps &&
           std::abs(q.corner[1].x - q.corner[2].x) < eps;
}

// The edges of the part of `dst` in the view (empty when x1 <= x0 or y1 <= y0).
struct Edges {
    float x0, y0, x1, y1;
};
Edges inView(const SDL_Rect& view, const SDL_FRect& dst) {
    return {std::max(dst.x, 0.0f), std::max(dst.y, 0.0f), std::min(dst.x + dst.w, float(view.w)),
            std::min(dst.y + dst.h, float(view.h))};
}

// The part of a plain rectangle on the screen: SDL fills whatever it is given, far off the
// screen too.
bool cutToView(const SDL_Rect& view, SDL_FRect& dst) {
    const Edges e = inView(view, dst);
    dst = {e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0};
    return dst.w > 0 && dst.h > 0;
}

bool uprightUv(const ScreenQuad& q) {
    return q.uv[0].x == q.uv[3].x && q.uv[1].x == q.uv[2].x && q.uv[0].y == q.uv[1].y &&
           q.uv[2].y == q.uv[3].y;
}
// Texture pixels copied one by one when one of them reaches past the screen: after the cut to
// whole pixels, no more than a few rows and columns of them are left.
constexpr int MostMagnifiedPixels = 64;

// A scaled copy reaching far past the view is cut to the part in it: the software renderer
// scales the whole copy into a scratch picture first, for a landscape tens of MB on every draw.
void cropToView(const SDL_Rect& view, SDL_Rect& src, SDL_FRect& dst, int flip) {
    const auto [x0, y0, x1, y1] = inView(view, dst);
    if (x1 <= x0 || y1 <= y0) {
        dst.w = 0;
        return;
    }
    // Only when most of it is outside: a small picture keeps its exact sampling.
    if ((x1 - x0) * (y1 - y0) * 2 > dst.w * dst.h) return;
    // Whole source pixels: the cut falls on the source pixel's edge nearest to the view's.
    float sx = src.w / dst.w, sy = src.h / dst.h;
    bool mirrorX = flip & SDL_FLIP_HORIZONTAL, mirrorY = flip & SDL_FLIP_VERTICAL;
    auto cut = [](int& s0, int& sw, float& d0, float& dw, float a, float b, float scale,
                  bool mirrored) {
        // Source pixels dropped before and after, counted along the destination.
        int before = int(std::floor((a - d0) * scale)),
            after = int(std::floor((d0 + dw - b) * scale));
        before = std::max(0, before), after = std::max(0, after);
        if (before + after >= sw) return;
        float newD0 = d0 + before / scale, newDw = dw - (before + after) / scale;
        s0 += mirrored ? after : before;
        sw -= before + after;
        d0 = newD0;
        dw = newDw;
    };
    cut(src.x, src.w, dst.x, dst.w, x0, x1, sx, mirrorX);
    cut(src.y, src.h, dst.y, dst.h, y0, y1, sy, mirrorY);
}

void copyUpright(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                 const SDL_FRect& dst, int flip, SDL_Color c) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    renderCopyMirroredF(renderer, texture, &src, &dst, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

// Each texture pixel of `src` on its own, as the part of its place in `dst` on the screen.
void copyEachPixel(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                   const SDL_FRect& dst, int flip, SDL_Color c, const SDL_Rect& view) {
    const float across = dst.w / float(src.w), down = dst.h / float(src.h);
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) {
            // Whole-pixel edges shared with the neighbours, so that none leaves a seam.
            const float x0 = std::round(dst.x + float(i) * across),
                        y0 = std::round(dst.y + float(j) * down);
            SDL_FRect part{x0, y0, std::round(dst.x + float(i + 1) * across) - x0,
                           std::round(dst.y + float(j + 1) * down) - y0};
            if (!cutToView(view, part)) continue;
            const int x = flip & SDL_FLIP_HORIZONTAL ? src.x + src.w - 1 - i : src.x + i;
            const int y = flip & SDL_FLIP_VERTICAL ? src.y + src.h - 1 - j : src.y + j;
            copyUpright(renderer, texture, {x, y, 1, 1}, part, SDL_FLIP_NONE, c);
        }
}
}  // namespace

void drawQuad(SDL_Renderer* renderer, GeometryBatch& batch, SDL_Texture* texture,
              const ScreenQuad& q, Color color) {
    SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    if (upright(q) && uprightUv(q)) {
        float x0 = q.corner[0].x, x1 = q.corner[1].x, yb = q.corner[0].y, yt = q.corner[3].y;
        int flip = SDL_FLIP_NONE;
        if (x1 < x0) std::swap(x0, x1), flip ^= SDL_FLIP_HORIZONTAL;
        if (yb < yt) std::swap(yb, yt), flip ^= SDL_FLIP_VERTICAL;
        // Whole-pixel edges: neighbouring quads (nine-slice pieces) then meet without a gap or
        // an overlap, which would show as a seam on translucent panels.
        x0 = std::round(x0), x1 = std::round(x1), yt = std::round(yt), yb = std::round(yb);
        SDL_FRect dst{x0, yt, x1 - x0, yb - yt};
        // A corner at infinity (or not a number) leaves nothing that can be drawn.
        if (!(dst.w > 0 && dst.h > 0) || !std::isfinite(dst.w) || !std::isfinite(dst.h)) return;
        SDL_Rect view;
        SDL_RenderGetViewport(renderer, &view);
        if (!texture) {
            if (!cutToView(view, dst)) return;
            SDL_SetRenderDrawBlendMode(renderer,
                                       c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &dst);
            return;
        }
        int tw, th;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        float u0 = q.uv[3].x, u1 = q.uv[2].x, v0 = q.uv[3].y, v1 = q.uv[0].y;
        if (u1 < u0) std::swap(u0, u1), flip ^= SDL_FLIP_HORIZONTAL;
        if (v1 < v0) std::swap(v0, v1), flip ^= SDL_FLIP_VERTICAL;
        SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)),
                     std::max(1, int(std::lround((u1 - u0) * tw))),
                     std::max(1, int(std::lround((v1 - v0) * th)))};
        cropToView(view, src, dst, flip);
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
        // Cut to whole texture pixels, it is still far larger than the screen only when one of
        // them reaches well past it. The software renderer would scale into a scratch picture
        // of the whole copy (tens of GB for a sprite a million pixels wide): each pixel on the
        // screen is copied on its own instead, cut to the screen.
        if (double(dst.w) * dst.h <= 2.0 * double(view.w) * view.h)
            copyUpright(renderer, texture, src, dst, flip, c);
        else if (src.w * src.h <= MostMagnifiedPixels)
            copyEachPixel(renderer, texture, src, dst, flip, c, view);
        return;
    }
    batch.quad(q.corner, q.uv, c);
    batch.draw(renderer, texture);
}

void drawPictureParts(SDL_Renderer* renderer, const Picture& picture, int x, int y) {
    copyParts(renderer, picture.texture, picture.solidParts, picture.blendedParts, x, y);
}

void copyParts(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<SDL_Rect>& solid,
               const std::vector<SDL_Rect>& blended, int x, int y, int rows) {
    // The part is taken by value, so trimming it leaves the caller's list whole. With rows at 100,
    // a part at y 64 and 64 high keeps 36 rows, and one at y 128 is dropped.
    auto copy = [&](SDL_Rect part) {
        part.h = std::min(part.h, rows - part.y);
        if (part.h <= 0) return;
        SDL_Rect dst{x + part.x, y + part.y, part.w, part.h};
        renderCopy(renderer, texture, &part, &dst);
    };
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& part : solid) copy(part);
    // Blending comes second, which also leaves the texture in blend mode for whoever draws it
    // next.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& part : blended) copy(part);
}

void findAlphaParts(const Uint8* alpha, int pitch, int w, int h, std::vector<SDL_Rect>& solid,
                    std::vector<SDL_Rect>& blended) {
    constexpr int Tile = 64;
    enum Need { Clear, Solid, Blend };
    for (int ty = 0; ty < h; ty += Tile) {
        int th = std::min(Tile, h - ty);
        SDL_Rect run{0, ty, 0, th};
        Need runNeed = Clear;
        // Stores the run so far unless it is empty or clear. In a row 150 wide whose first two
        // tiles are opaque and whose last is mixed, solid gets one part 128 wide and blended one
        // 22 wide at x 128.
        auto close = [&] {
            if (run.w > 0 && runNeed != Clear) (runNeed == Solid ? solid : blended).push_back(run);
        };
        for (int tx = 0; tx < w; tx += Tile) {
            int tw = std::min(Tile, w - tx);
            bool any = false, all = true;
            for (int y = ty; y < ty + th; ++y) {
                const Uint8* row = alpha + std::size_t(y) * pitch;
                for (int x = tx; x < tx + tw; ++x) {
                    any = any || row[x * 4] != 0;
                    all = all && row[x * 4] == 255;
                }
            }
            Need need = !any ? Clear : all ? Solid : Blend;
            // The width test opens the row's first run even when its tile is clear like the
            // initial state.
            if (need != runNeed || run.w == 0) {
                close();
                run = {tx, ty, 0, th};
                runNeed = need;
            }
            run.w += tw;
        }
        // No further tile closes the row's last run, so without this its right end would go
        // missing.
        close();
    }
}

void copyMirrored(SDL_Renderer* renderer, const Picture& picture, int x, int y,
                  SDL_RendererFlip flip, const SDL_Rect& screen) {
    SDL_Rect whole{x, y, picture.textureWidth, picture.textureHeight}, dst;
    if (!SDL_IntersectRect(&whole, &screen, &dst)) return;
    // Where the part on the screen comes from in the picture, counted from the mirrored side.
    SDL_Rect src{dst.x - x, dst.y - y, dst.w, dst.h};
    // For a picture 1000 wide at x -100 on a screen 400 wide, src.x is 100 before this and 500
    // after: the mirrored picture's columns 100 to 500 are the texture's 500 to 900.
    if (flip & SDL_FLIP_HORIZONTAL) src.x = picture.textureWidth - src.x - src.w;
    if (flip & SDL_FLIP_VERTICAL) src.y = picture.textureHeight - src.y - src.h;
    SDL_RenderCopyEx(renderer, picture.texture, &src, &dst, 0, nullptr, flip);
}

void copyTurned(SDL_Renderer* renderer, const Picture& picture, const SDL_FRect& dst, double angle,
                SDL_RendererFlip flip) {
    const SDL_Rect& part = picture.visible;
    // With no visible part given, or one as large as the texture, the whole texture is turned
    // about the middle of dst.
    if (part.w <= 0 || part.h <= 0 ||
        (part.w == picture.textureWidth && part.h == picture.textureHeight)) {
        renderCopyTurned(renderer, picture.texture, nullptr, &dst, angle, nullptr, flip);
        return;
    }
    // Where the part lands in the picture as mirrored; it turns about the picture's centre.
    int x = flip & SDL_FLIP_HORIZONTAL ? picture.textureWidth - part.x - part.w : part.x;
    int y = flip & SDL_FLIP_VERTICAL ? picture.textureHeight - part.y - part.h : part.y;
    SDL_FRect at{dst.x + float(x), dst.y + float(y), float(part.w), float(part.h)};
    // SDL counts the centre from the corner of the rectangle it is given, so the part's offset is
    // taken off. In a picture 200 wide, a part 60 wide that lands at 120 turns about -20, outside
    // itself but still the picture's middle.
    SDL_FPoint center{dst.w * 0.5f - float(x), dst.h * 0.5f - float(y)};
    renderCopyTurned(renderer, picture.texture, &part, &at, angle, &center, flip);
}

}  // namespace engine
