#include "ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "render/ColorUtil.hpp"
#include "render/Fingerprint.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"
#include "render/caches/FillCache.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/software/SoftwareCopy.hpp"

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

// Draws into a cached picture with `tex` copied as it is, alpha and all: the cached picture's
// own alpha is what is blended later, once.
template <class Draw>
void unblended(SDL_Texture* tex, const Draw& draw) {
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (tex) SDL_GetTextureBlendMode(tex, &blend), SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    draw();
    if (tex) SDL_SetTextureBlendMode(tex, blend);
}

// A cached picture is drawn in its colour already.
void copyCached(SDL_Renderer* renderer, SDL_Texture* cached, const SDL_Rect& dst) {
    setModulation(cached, {255, 255, 255, 255});
    renderCopy(renderer, cached, nullptr, &dst);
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
        throw ContentError("Image.fillMethod: unknown fill method '" + excerpt(method) +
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
    SDL_Rect dst;
    if (fillMethod == FillMethod::None && pic && sliced && pic->hasBorder()) {
        const Picture* made = pic->texture ? pic : step();
        if (made && (!screenRect(node, node.rectMin, node.rectSize, dst) ||
                     !drawCachedSliced(ctx, node, *made, c, dst)))
            drawSliced(ctx, node, *made, c, {0, 0});
        return;
    }
    float fill = fillMethod == FillMethod::None ? 1 : clamp01(fillAmount);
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
    PictureLibrary::SizedCopy copy = ctx.pictures->sized(picture, dst.w, toSdl(c));
    const Picture* pic = copy.picture;
    if (!pic || std::abs(pic->textureHeight - dst.h) > 1) return false;
    SDL_Rect at{dst.x + (dst.w - pic->textureWidth) / 2, dst.y + (dst.h - pic->textureHeight) / 2,
                pic->textureWidth, pic->textureHeight};
    SDL_Color mod = copy.baked ? SDL_Color{255, 255, 255, 255} : toSdl(c);
    // A large one (a phone's pedals) cut into parts skips its clear parts and copies its
    // opaque ones without blending.
    bool parts = !pic->solidParts.empty() || !pic->blendedParts.empty();
    if (parts && mod.a == 255 && (mod.r & mod.g & mod.b) == 255) {
        drawPictureParts(ctx.renderer, *pic, at.x, at.y);
        return true;
    }
    setModulation(pic->texture, mod);
    renderCopy(ctx.renderer, pic->texture, nullptr, &at);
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
    PictureLibrary::SizedCopy copy =
        ctx.pictures->sized(picture, int(std::lround(width)), toSdl(c), true);
    const Picture* pic = copy.picture;
    if (!pic || std::abs(float(pic->textureHeight) - height) > 1.5f) return false;
    if (copy.baked) c = Color{};
    Vec2 center = bottomLeft + (across + up) * 0.5f;
    SDL_FRect at{center.x - pic->textureWidth * 0.5f, center.y - pic->textureHeight * 0.5f,
                 float(pic->textureWidth), float(pic->textureHeight)};
    double angle = std::atan2(across.y, across.x) * Rad2Deg;
    setModulation(pic->texture, toSdl(c));
    copyTurned(ctx.renderer, *pic, at, angle, SDL_FLIP_NONE);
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
    // The colour goes into the cached picture: a modulated copy takes the software renderer's
    // slow path on every frame.
    look.add(c);
    SDL_Texture* fan = ctx.fills->get(this, look.value, dst.w, dst.h, [&] {
        GeometryBatch& b = ctx.batch;
        b.clear();
        addFan(b, fillPolygon(stepped), toSdl(c),
               [&](Vec2 u) { return Vec2(u.x * dst.w, (1 - u.y) * dst.h); });
        unblended(tex, [&] { b.draw(ctx.renderer, tex); });
        b.clear();
    });
    if (!fan) return false;
    copyCached(ctx.renderer, fan, dst);
    return true;
}

bool Image::drawCachedSliced(RenderContext& ctx, const UINode& node, const Picture& pic, Color c,
                             const SDL_Rect& dst) {
    // A panel's nine parts stretched on every frame cost several scaled blits; put together
    // once at the drawn size, it is one plain copy.
    // A large one (a menu's card) is still drawn in parts: each cached panel holds its pixels.
    constexpr int CachedArea = 256 * 512;
    if (!ctx.fills || dst.w * dst.h > CachedArea) return false;
    const Affine2& m = node.toScreen;
    Vec2 topLeft = m.apply({node.rectMin.x, node.rectMin.y + node.rectSize.y});
    Vec2 offset = topLeft - Vec2(float(dst.x), float(dst.y));
    Fingerprint look;
    look.add(pic.texture);
    look.add(c);
    look.add(node.rectSize);
    look.add(Vec2(m.a, m.d));
    look.add(offset);
    SDL_Texture* panel = ctx.fills->get(this, look.value, dst.w, dst.h, [&] {
        unblended(pic.texture, [&] {
            drawSliced(ctx, node, pic, c, {float(dst.x), float(dst.y)});
        });
    });
    if (!panel) return false;
    copyCached(ctx.renderer, panel, dst);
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

void Image::drawSliced(RenderContext& ctx, const UINode& node, const Picture& pic, Color c,
                       Vec2 origin) {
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
                    node.toScreen.apply({node.rectMin.x + xs[cx[i]], node.rectMin.y + ys[cy[i]]}) -
                    origin;
                q.uv[i] = {us[cx[i]], vs[cy[i]]};
            }
            drawQuad(ctx.renderer, ctx.batch, pic.texture, q, c);
        }
}

}  // namespace engine
