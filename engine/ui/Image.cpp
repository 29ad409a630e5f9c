#include "ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "core/ContentError.hpp"
#include "render/ColorUtil.hpp"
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

std::vector<Vec2> Image::fillPolygon() const {
    float f = clamp01(fillAmount);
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
    const Picture* pic =
        picture.empty() ? nullptr : ctx.pictures->get(picture, node.toScreen.scaleY());
    if (!picture.empty() && !pic) return;
    Vec2 min = node.rectMin, size = node.rectSize;
    if (pic && preserveAspect && pic->designSize.y > 0 && size.y > 0) {
        float want = pic->designSize.x / pic->designSize.y, have = size.x / size.y;
        Vec2 fitted = have > want ? Vec2(size.y * want, size.y) : Vec2(size.x, size.x / want);
        min = min + (size - fitted) * 0.5f;
        size = fitted;
    }
    if (fillMethod == FillMethod::None && pic && sliced && pic->hasBorder()) {
        drawSliced(ctx, node, *pic, c);
        return;
    }
    drawFilled(ctx, node, pic ? pic->texture : nullptr, c, min, size);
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
    SDL_Color sc = toSdl(c);
    GeometryBatch& b = ctx.batch;
    for (Vec2 u : poly) b.vertex(toScreen(u), sc, {u.x, 1 - u.y});
    for (int i = 1; i + 1 < int(poly.size()); ++i) b.triangle(0, i, i + 1);
    b.draw(ctx.renderer, tex);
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
