#include "ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "core/ContentError.hpp"
#include "render/ColorUtil.hpp"
#include "render/FillCache.hpp"
#include "render/Fingerprint.hpp"
#include "render/PictureLibrary.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"

namespace engine {

namespace {
const char* FillNames[] = {"none", "horizontal", "vertical", "radial360"};

// Where a ray from the centre at `deg` leaves the unit square.
Vec2 squarePoint(float deg) {
    float a = deg * Deg2Rad, c = std::cos(a), s = std::sin(a);
    float t = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

// The whole pixels a rectangle covers on the screen when it is neither turned nor mirrored.
bool screenRect(const UINode& node, Vec2 min, Vec2 size, SDL_Rect& out) {
    const Affine2& m = node.toScreen;
    // Local y grows upwards, the screen's downwards.
    if (!m.upright() || m.a <= 0 || m.d >= 0) return false;
    Vec2 topLeft = m.apply({min.x, min.y + size.y}), bottomRight = m.apply({min.x + size.x, min.y});
    int x0 = int(std::lround(topLeft.x)), y0 = int(std::lround(topLeft.y));
    out = {x0, y0, int(std::lround(bottomRight.x)) - x0, int(std::lround(bottomRight.y)) - y0};
    return out.w > 0 && out.h > 0;
}

void setModulation(SDL_Texture* tex, SDL_Color c) {
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
}
}  // namespace

void Image::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v("picture", picture);
    v("preserveAspect", preserveAspect);
    v("sliced", sliced);
    std::string method = FillNames[int(fillMethod)];
    v("fillMethod", method);
    auto it = std::find(std::begin(FillNames), std::end(FillNames), method);
    if (it == std::end(FillNames))
        throw ContentError("Image.fillMethod: unknown fill method '" + method +
                           "' (none, horizontal, vertical, radial360)");
    fillMethod = FillMethod(it - std::begin(FillNames));
    v("fillOrigin", fillOrigin);
    v("fillClockwise", fillClockwise);
    v("fillAmount", fillAmount);
}

std::vector<Vec2> Image::fillPolygon(float amount) const {
    float f = clamp01(amount);
    if (fillMethod == FillMethod::None) f = 1;
    switch (fillMethod) {
        case FillMethod::None:
        case FillMethod::Horizontal: {
            float x0 = fillOrigin == 1 ? 1 - f : 0, x1 = fillOrigin == 1 ? 1 : f;
            if (f <= 0) return {};
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case FillMethod::Vertical: {
            float y0 = fillOrigin == 1 ? 1 - f : 0, y1 = fillOrigin == 1 ? 1 : f;
            if (f <= 0) return {};
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        case FillMethod::Radial360: {
            if (f <= 0) return {};
            static const float startDeg[] = {-90, 0, 90, 180};
            float start = startDeg[std::clamp(fillOrigin, 0, 3)];
            float dir = fillClockwise ? -1.0f : 1.0f, sweep = f * 360;
            std::vector<Vec2> poly{{0.5f, 0.5f}, squarePoint(start)};
            // Corners inside the sweep keep every edge of the fan on the square's sides.
            std::vector<float> corners;
            for (float k = 45; k < 360; k += 90) {
                float rel = std::fmod(dir * (k - start) + 720.0f, 360.0f);
                if (rel > 0 && rel < sweep) corners.push_back(rel);
            }
            std::sort(corners.begin(), corners.end());
            for (float rel : corners) poly.push_back(squarePoint(start + dir * rel));
            poly.push_back(squarePoint(start + dir * sweep));
            return poly;
        }
    }
    return {};
}

void Image::draw(RenderContext& ctx, const UINode& node) {
    Color c = drawColor();
    if (c.a <= 0) return;
    // Vector art is placed from its description; the picture at the scale's step is made only for
    // the draws that use it, so one always copied at its drawn size keeps no second copy.
    auto step = [&] {
        return picture.empty() ? nullptr : ctx.pictures->get(picture, node.toScreen.scaleY());
    };
    const Picture* pic = picture.empty() ? nullptr : PictureLibrary::describe(picture);
    if (!pic) pic = step();
    if (!picture.empty() && !pic) return;
    Vec2 min = node.rectMin, size = node.rectSize;
    if (pic && preserveAspect && pic->designSize.y > 0 && size.y > 0) {
        float want = pic->designSize.x / pic->designSize.y, have = size.x / size.y;
        Vec2 fitted = have > want ? Vec2(size.y * want, size.y) : Vec2(size.x, size.x / want);
        min = min + (size - fitted) * 0.5f;
        size = fitted;
    }
    auto texture = [&]() -> SDL_Texture* {
        const Picture* made = pic && !pic->texture ? step() : pic;
        return made ? made->texture : nullptr;
    };
    if (fillMethod == FillMethod::None && pic && sliced && pic->hasBorder()) {
        if (const Picture* made = pic->texture ? pic : step()) drawSliced(ctx, node, *made, c);
        return;
    }
    float fill = fillMethod == FillMethod::None ? 1 : clamp01(fillAmount);
    SDL_Rect dst;
    if (fill > 0 && screenRect(node, min, size, dst)) {
        // Upright and whole: the picture rasterised at the drawn size, copied 1:1.
        if (fill >= 1 && pic && drawSized(ctx, dst, c)) return;
        if (fill < 1 && fillMethod == FillMethod::Radial360 &&
            drawCachedFill(ctx, dst, texture(), c))
            return;
    } else if (fill >= 1 && pic && drawTurned(ctx, node, min, size, c)) {
        return;
    }
    drawFilled(ctx, node, texture(), c, min, size);
}

bool Image::drawSized(RenderContext& ctx, const SDL_Rect& dst, Color c) {
    const Picture* pic = ctx.pictures->sized(picture, dst.w);
    if (!pic || std::abs(pic->textureHeight - dst.h) > 1) return false;
    SDL_Rect at{dst.x + (dst.w - pic->textureWidth) / 2, dst.y + (dst.h - pic->textureHeight) / 2,
                pic->textureWidth, pic->textureHeight};
    setModulation(pic->texture, toSdl(c));
    SDL_RenderCopy(ctx.renderer, pic->texture, nullptr, &at);
    setModulation(pic->texture, {255, 255, 255, 255});
    return true;
}

bool Image::drawTurned(RenderContext& ctx, const UINode& node, Vec2 min, Vec2 size, Color c) {
    // A turning picture (a gauge's needle) as its copy at the drawn size, turned whole: the
    // software renderer turns a picture far faster than it fills two textured triangles.
    Vec2 bottomLeft = node.toScreen.apply(min);
    Vec2 across = node.toScreen.apply({min.x + size.x, min.y}) - bottomLeft;
    Vec2 up = node.toScreen.apply({min.x, min.y + size.y}) - bottomLeft;
    float width = across.length(), height = up.length();
    if (width < 1 || height < 1) return false;
    if (std::abs(across.x * up.x + across.y * up.y) > 0.01f * width * height) return false;
    // Screen y grows downwards, so an unmirrored picture has across x up < 0.
    if (across.x * up.y - across.y * up.x > 0) return false;
    const Picture* pic = ctx.pictures->sized(picture, int(std::lround(width)), true);
    if (!pic || std::abs(float(pic->textureHeight) - height) > 1.5f) return false;
    Vec2 center = bottomLeft + (across + up) * 0.5f;
    SDL_FRect at{center.x - pic->textureWidth * 0.5f, center.y - pic->textureHeight * 0.5f,
                 float(pic->textureWidth), float(pic->textureHeight)};
    double angle = std::atan2(across.y, across.x) * Rad2Deg;
    setModulation(pic->texture, toSdl(c));
    SDL_RenderCopyExF(ctx.renderer, pic->texture, nullptr, &at, angle, nullptr, SDL_FLIP_NONE);
    setModulation(pic->texture, {255, 255, 255, 255});
    return true;
}

bool Image::drawCachedFill(RenderContext& ctx, const SDL_Rect& dst, SDL_Texture* tex, Color c) {
    if (!ctx.fills) return false;
    // A step of the fill that moves its edge by about a pixel around the rectangle's rim.
    float steps = std::clamp(2.0f * float(dst.w + dst.h), 8.0f, 4096.0f);
    float stepped = std::round(clamp01(fillAmount) * steps) / steps;
    if (stepped <= 0) return true;
    Fingerprint look;
    look.add(tex);
    look.add(stepped);
    look.add(fillOrigin);
    look.add(fillClockwise);
    SDL_Texture* fan = ctx.fills->get(this, look.value, dst.w, dst.h, [&] {
        GeometryBatch& b = ctx.batch;
        b.clear();
        addFan(b, fillPolygon(stepped), {255, 255, 255, 255},
               [&](Vec2 u) { return Vec2(u.x * dst.w, (1 - u.y) * dst.h); });
        // Copied as it is: the fill's own alpha is what is blended later, once.
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        if (tex)
            SDL_GetTextureBlendMode(tex, &blend), SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        b.draw(ctx.renderer, tex);
        if (tex) SDL_SetTextureBlendMode(tex, blend);
        b.clear();
    });
    if (!fan) return false;
    setModulation(fan, toSdl(c));
    SDL_RenderCopy(ctx.renderer, fan, nullptr, &dst);
    return true;
}

void Image::addFan(GeometryBatch& b, const std::vector<Vec2>& poly, SDL_Color color,
                   const std::function<Vec2(Vec2)>& toPixels) const {
    for (Vec2 u : poly) b.vertex(toPixels(u), color, {u.x, 1 - u.y});
    for (int i = 1; i + 1 < int(poly.size()); ++i) b.triangle(0, i, i + 1);
}

void Image::drawFilled(RenderContext& ctx, const UINode& node, SDL_Texture* tex, Color c, Vec2 min,
                       Vec2 size) {
    std::vector<Vec2> poly = fillPolygon();
    if (poly.empty()) return;
    auto toScreen = [&](Vec2 u) {
        return node.toScreen.apply({min.x + u.x * size.x, min.y + u.y * size.y});
    };
    if (poly.size() == 4 && fillMethod != FillMethod::Radial360) {
        ScreenQuad q;
        for (int i = 0; i < 4; ++i) {
            q.corner[i] = toScreen(poly[i]);
            q.uv[i] = {poly[i].x, 1 - poly[i].y};
        }
        drawQuad(ctx.renderer, ctx.batch, tex, q, c);
        return;
    }
    addFan(ctx.batch, poly, toSdl(c), toScreen);
    ctx.batch.draw(ctx.renderer, tex);
}

void Image::drawSliced(RenderContext& ctx, const UINode& node, const Picture& pic, Color c) {
    Vec2 size = node.rectSize;
    // Borders shrink together when the rectangle is smaller than the two of them.
    float kx = std::min(1.0f, size.x / std::max(1e-3f, pic.border[0] + pic.border[2]));
    float ky = std::min(1.0f, size.y / std::max(1e-3f, pic.border[1] + pic.border[3]));
    float k = std::min(kx, ky);
    float xs[4] = {0, pic.border[0] * k, size.x - pic.border[2] * k, size.x};
    float ys[4] = {0, pic.border[1] * k, size.y - pic.border[3] * k, size.y};
    float us[4] = {0, pic.border[0] / pic.designSize.x, 1 - pic.border[2] / pic.designSize.x, 1};
    float vs[4] = {1, 1 - pic.border[1] / pic.designSize.y, pic.border[3] / pic.designSize.y, 0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            ScreenQuad q;
            int cx[4] = {col, col + 1, col + 1, col}, cy[4] = {row, row, row + 1, row + 1};
            for (int i = 0; i < 4; ++i) {
                q.corner[i] =
                    node.toScreen.apply({node.rectMin.x + xs[cx[i]], node.rectMin.y + ys[cy[i]]});
                q.uv[i] = {us[cx[i]], vs[cy[i]]};
            }
            drawQuad(ctx.renderer, ctx.batch, pic.texture, q, c);
        }
}

}  // namespace engine
