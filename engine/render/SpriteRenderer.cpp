#include "render/SpriteRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.hpp"
#include "render/ColorUtil.hpp"
#include "render/DrawKey.hpp"
#include "render/PictureLibrary.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"

namespace engine {

void SpriteRenderer::fields(FieldVisitor& v) {
    Renderer::fields(v);
    v("picture", picture);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("size", size);
    v("pivot", pivot);
}

bool SpriteRenderer::screenQuad(RenderContext& ctx, ScreenQuad& q, const Picture*& info) {
    info = PictureLibrary::describe(picture);
    if (!info) info = ctx.pictures->get(picture);
    if (!info) return false;
    Vec2 worldSize = (size.x > 0 && size.y > 0) ? size : info->worldSize();
    Vec2 pv = pivot.x >= 0 ? pivot : info->pivot;
    Vec2 local[4] = {{-pv.x, -pv.y}, {1 - pv.x, -pv.y}, {1 - pv.x, 1 - pv.y}, {-pv.x, 1 - pv.y}};
    for (int i = 0; i < 4; ++i) {
        Vec3 w = object().transformPoint({local[i].x * worldSize.x, local[i].y * worldSize.y, 0});
        q.corner[i] = ctx.view.worldToScreen(w.xy());
    }
    return true;
}

void SpriteRenderer::describe(RenderContext& ctx, DrawKey& key) {
    key.look.add(picture);
    key.look.add(color);
    key.look.add(flipX);
    key.look.add(flipY);
    ScreenQuad q;
    const Picture* info = nullptr;
    if (!screenQuad(ctx, q, info)) return;
    for (Vec2 c : q.corner) key.place(c);
    // The copy made at the drawn size looks sharper than the scaled picture drawn until then.
    Vec2 across = q.corner[1] - q.corner[0];
    bool turned = std::abs(across.y) > 1e-3f || across.x < 0;
    bool sized = ctx.pictures->hasSized(picture, int(std::lround(across.length())), turned,
                                        !turned && flipOf(q) == SDL_FLIP_HORIZONTAL);
    key.look.add(sized);
    // So does the picture at its own step, once it replaces the coarser copy standing in. Asked
    // only while no copy at the drawn size shows: asking keeps the step, which is then unused.
    if (!sized && info && info->designSize.x > 0)
        key.look.add(ctx.pictures->hasStep(picture, across.length() / info->designSize.x));
}

namespace {
// Whether any of the quad can show: a sprite wholly off the screen costs nothing more.
bool onScreen(const ScreenQuad& q, const CameraView& view) {
    float x0 = q.corner[0].x, x1 = x0, y0 = q.corner[0].y, y1 = y0;
    for (const Vec2& c : q.corner) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return x1 >= 0 && y1 >= 0 && x0 <= float(view.width) && y0 <= float(view.height);
}
}  // namespace

int SpriteRenderer::flipOf(const ScreenQuad& q) const {
    Vec2 across = q.corner[1] - q.corner[0], up = q.corner[3] - q.corner[0];
    // Screen y grows downwards, so an unmirrored picture has across x up < 0.
    bool mirrored = across.x * up.y - across.y * up.x > 0;
    return (flipX ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != mirrored) ? SDL_FLIP_VERTICAL : 0);
}

void SpriteRenderer::keepBounds(const Picture& info) {
    const SceneObject& o = object();
    Vec3 s = o.localScale();
    boundScale_ = {std::max(std::abs(s.x), 1.0f), std::max(std::abs(s.y), 1.0f)};
    Vec2 worldSize = (size.x > 0 && size.y > 0) ? size : info.worldSize();
    Vec2 pv = pivot.x >= 0 ? pivot : info.pivot;
    // A box around the object's origin that holds the picture whichever way it is mirrored.
    float mx = std::max(std::abs(pv.x), std::abs(1 - pv.x)) * worldSize.x * boundScale_.x;
    float my = std::max(std::abs(pv.y), std::abs(1 - pv.y)) * worldSize.y * boundScale_.y;
    boundMin_ = {1e30f, 1e30f};
    boundMax_ = {-1e30f, -1e30f};
    for (Vec2 c : {Vec2{-mx, -my}, Vec2{mx, -my}, Vec2{mx, my}, Vec2{-mx, my}}) {
        Vec3 local = o.localRotation().rotate({c.x, c.y, 0}) + o.localPosition();
        Vec2 w = (o.parent() ? o.parent()->transformPoint(local) : local).xy();
        boundMin_ = {std::min(boundMin_.x, w.x), std::min(boundMin_.y, w.y)};
        boundMax_ = {std::max(boundMax_.x, w.x), std::max(boundMax_.y, w.y)};
    }
    if (o.parent())
        parentPlaced_.capture(*o.parent());
    else
        parentPlaced_.clear();
    placedAt_ = o.localPosition();
    placedTurn_ = o.localRotation();
    boundPicture_ = picture;
    boundSize_ = size;
    boundPivot_ = pivot;
    bounded_ = true;
}

bool SpriteRenderer::surelyOffScreen(const RenderContext& ctx) {
    const SceneObject& o = object();
    Vec3 s = o.localScale();
    bool still = bounded_ && std::abs(s.x) <= boundScale_.x && std::abs(s.y) <= boundScale_.y &&
                 o.localPosition() == placedAt_ && o.localRotation() == placedTurn_ &&
                 (o.parent() ? parentPlaced_.matches(*o.parent()) : true) && size == boundSize_ &&
                 pivot == boundPivot_ && picture == boundPicture_;
    if (!still) {
        const Picture* info = PictureLibrary::describe(picture);
        if (!info) return false;
        keepBounds(*info);
    }
    const CameraView& v = ctx.view;
    return boundMax_.x < v.center.x - v.halfWidth() || boundMin_.x > v.center.x + v.halfWidth() ||
           boundMax_.y < v.center.y - v.halfHeight() || boundMin_.y > v.center.y + v.halfHeight();
}

void SpriteRenderer::draw(RenderContext& ctx) {
    if (surelyOffScreen(ctx)) return;
    ScreenQuad q;
    const Picture* info = nullptr;
    if (!screenQuad(ctx, q, info) || !onScreen(q, ctx.view)) return;
    if (drawSized(ctx, q)) return;
    float screenWidth = (q.corner[1] - q.corner[0]).length();
    const Picture* pic = ctx.pictures->get(picture, screenWidth / info->designSize.x, true);
    if (!pic) return;
    if (flipX)
        for (auto& uv : q.uv) uv.x = 1 - uv.x;
    if (flipY)
        for (auto& uv : q.uv) uv.y = 1 - uv.y;
    // Software scaling with filtering costs a second pass over every pixel; the picture was
    // rasterised near the drawn size, so nearest sampling looks almost the same.
    SDL_SetTextureScaleMode(pic->texture,
                            ctx.software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    drawQuad(ctx.renderer, ctx.batch, pic->texture, q, color);
}

bool SpriteRenderer::drawSized(RenderContext& ctx, const ScreenQuad& q) {
    // The picture rasterised at the drawn size and copied pixel for pixel: sharpest, and cheap
    // for renderers that work on the CPU (the software renderer scales and turns slowly, and
    // turns a whole picture faster than it fills two triangles; an emulated GPU samples nearest
    // pixels faster than it filters).
    Vec2 across = q.corner[1] - q.corner[0], up = q.corner[3] - q.corner[0];
    float width = across.length(), height = up.length();
    if (width < 1 || height < 1) return false;
    float skew = across.x * up.x + across.y * up.y;
    if (std::abs(skew) > 0.01f * width * height) return false;  // sheared: triangles
    double angle = std::atan2(across.y, across.x) * Rad2Deg;
    // In software a turn that moves no corner by two pixels is drawn straight: turned with
    // nearest sampling, a car resting on a gentle slope would get a one-pixel step across it.
    float halfDiagonal = 0.5f * std::hypot(width, height);
    if (ctx.software && halfDiagonal * std::abs(float(angle)) * Deg2Rad < 2.0f) angle = 0;
    bool turned = std::abs(angle) > 1e-3;
    int flip = flipOf(q);
    // Mirrored left to right only, and straight: a copy made mirrored is copied as it is.
    bool mirroredCopy = !turned && flip == SDL_FLIP_HORIZONTAL;
    if (mirroredCopy) flip = SDL_FLIP_NONE;
    const Picture* pic =
        ctx.pictures->sized(picture, int(std::lround(width)), turned, mirroredCopy);
    if (!pic || std::abs(float(pic->textureHeight) - height) > 1.5f) return false;
    SDL_Color c = toSdl(color);
    if (c.a == 0) return true;
    // Straight copies land on whole pixels, so nearest sampling gives exactly the rasterised
    // pixels.
    Vec2 center = (q.corner[0] + q.corner[2]) * 0.5f;
    SDL_FRect dst{center.x - pic->textureWidth * 0.5f, center.y - pic->textureHeight * 0.5f,
                  float(pic->textureWidth), float(pic->textureHeight)};
    if (!turned || ctx.software) dst.x = std::round(dst.x), dst.y = std::round(dst.y);
    SDL_SetTextureColorMod(pic->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(pic->texture, c.a);
    if (!turned && flip == SDL_FLIP_NONE && c.a == 255 && !pic->solidParts.empty())
        drawPictureParts(ctx.renderer, *pic, int(dst.x), int(dst.y));
    else if (!turned && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(ctx.renderer, pic->texture, nullptr, &dst);
    else if (!turned)
        copyMirrored(ctx.renderer, *pic, int(dst.x), int(dst.y), SDL_RendererFlip(flip),
                     {0, 0, ctx.view.width, ctx.view.height});
    else
        SDL_RenderCopyExF(ctx.renderer, pic->texture, nullptr, &dst, turned ? angle : 0, nullptr,
                          SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(pic->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(pic->texture, 255);
    return true;
}

}  // namespace engine
