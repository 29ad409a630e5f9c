#include "render/QuadDraw.hpp"

#include <algorithm>
#include <cmath>

#include "render/ColorUtil.hpp"
#include "render/Picture.hpp"

namespace engine {

namespace {
bool upright(const ScreenQuad& q) {
    constexpr float eps = 0.01f;
    return std::abs(q.corner[0].y - q.corner[1].y) < eps &&
           std::abs(q.corner[2].y - q.corner[3].y) < eps &&
           std::abs(q.corner[0].x - q.corner[3].x) < eps &&
           std::abs(q.corner[1].x - q.corner[2].x) < eps;
}

bool uprightUv(const ScreenQuad& q) {
    return q.uv[0].x == q.uv[3].x && q.uv[1].x == q.uv[2].x && q.uv[0].y == q.uv[1].y &&
           q.uv[2].y == q.uv[3].y;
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
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!texture) {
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
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyExF(renderer, texture, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    batch.quad(q.corner, q.uv, c);
    batch.draw(renderer, texture);
}

void drawPictureParts(SDL_Renderer* renderer, const Picture& picture, int x, int y) {
    auto copy = [&](const SDL_Rect& part) {
        SDL_Rect dst{x + part.x, y + part.y, part.w, part.h};
        SDL_RenderCopy(renderer, picture.texture, &part, &dst);
    };
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& part : picture.solidParts) copy(part);
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& part : picture.blendedParts) copy(part);
}

}  // namespace engine
