#include "render/SpriteRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.hpp"
#include "render/ColorUtil.hpp"
#include "render/DrawKey.hpp"
#include "render/DrawnSizes.hpp"
#include "render/FramePainter.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"
#include "render/ScreenCover.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/software/SoftwareCopy.hpp"

namespace engine {

void SpriteRenderer::fields(FieldVisitor& v) {
    Renderer::fields(v);
    v("picture", picture);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
    v("size", size);
    v("pivot", pivot);
    requireWithin("SpriteRenderer.size", size, LargestWorldSize);
    requireWithin("SpriteRenderer.pivot", pivot, LargestFraction);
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
    if (describeLandscape(ctx, q, key)) return;
    // The copy made at the drawn size looks sharper than the scaled picture drawn until then.
    Vec2 across = q.corner[1] - q.corner[0];
    bool turned = std::abs(across.y) > 1e-3f || across.x < 0;
    bool sized = ctx.pictures->hasSized(picture, int(std::lround(across.length())), turned,
                                        !turned && flipOf(q) == SDL_FLIP_HORIZONTAL, toSdl(color));
    key.look.add(sized);
    // So does the picture at its own step, once it replaces the coarser copy standing in. Asked
    // only while no copy at the drawn size shows: asking keeps the step, which is then unused.
    if (!sized && info && info->designSize.x > 0)
        key.look.add(ctx.pictures->hasStep(picture, across.length() / info->designSize.x));
}

namespace {
// A sprite sized a hair off its picture's shape (a cloud 1 % squeezed, a ceiling's stalactites
// 2 pixels taller at a phone's size) is still drawn from the copies in the picture's own shape: a
// few pixels on a tall picture do not show, while the scaled draw standing in costs several times
// as much (SDL scales every pixel, every frame).
bool nearItsShape(float ownHeight, float drawnHeight) {
    return std::abs(ownHeight - drawnHeight) <= std::max(1.5f, 0.015f * drawnHeight);
}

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
    if (drawLandscape(ctx, q)) return;
    if (drawSized(ctx, q)) return;
    float screenWidth = (q.corner[1] - q.corner[0]).length();
    const Picture* pic = ctx.pictures->get(picture, screenWidth / info->designSize.x, true);
    if (!pic) return;
    if (flipX)
        for (auto& uv : q.uv) uv.x = 1 - uv.x;
    if (flipY)
        for (auto& uv : q.uv) uv.y = 1 - uv.y;
    SDL_SetTextureScaleMode(pic->texture, ctx.painter().scaling());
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
    const FramePainter& painter = ctx.painter();
    if (std::abs(float(angle)) * Deg2Rad < painter.straightWithin(0.5f * std::hypot(width, height)))
        angle = 0;
    bool turned = std::abs(angle) > 1e-3;
    int flip = flipOf(q);
    // Mirrored left to right only, and straight: a copy made mirrored is copied as it is.
    bool mirroredCopy = !turned && flip == SDL_FLIP_HORIZONTAL;
    if (mirroredCopy) flip = SDL_FLIP_NONE;
    SDL_Color c = toSdl(color);
    // Nothing to bake into a copy that would not show.
    PictureLibrary::SizedCopy copy =
        ctx.pictures->sized(picture, int(std::lround(width)),
                            c.a > 0 ? c : SDL_Color{255, 255, 255, 255}, turned, mirroredCopy);
    const Picture* pic = copy.picture;
    if (!pic || !nearItsShape(float(pic->textureHeight), height)) return false;
    if (c.a == 0) return true;
    if (copy.baked) c = {255, 255, 255, 255};
    Vec2 center = (q.corner[0] + q.corner[2]) * 0.5f;
    painter.put(ctx.renderer, *pic, {center.x, center.y}, angle, SDL_RendererFlip(flip), c,
                {0, 0, ctx.view.width, ctx.view.height});
    return true;
}

bool SpriteRenderer::landscapeAt(const RenderContext& ctx, const ScreenQuad& q, Landscape& at) {
    // A steady tint is baked into the tiles; a see-through one (a fade) is drawn whole.
    if (toSdl(color).a != 255) return false;
    Vec2 across = q.corner[1] - q.corner[0], up = q.corner[3] - q.corner[0];
    float width = across.length(), height = up.length();
    if (width < 1 || height < 1 || across.x <= 0) return false;
    if (std::abs(across.x * up.x + across.y * up.y) > 0.01f * width * height) return false;
    // Straight as drawSized judges it.
    float turn = std::abs(std::atan2(across.y, across.x));
    if (turn > ctx.painter().straightWithin(0.5f * std::hypot(width, height))) return false;
    int flip = flipOf(q);
    if (flip != SDL_FLIP_NONE && flip != SDL_FLIP_HORIZONTAL) return false;
    const Picture* info = PictureLibrary::describe(picture);
    if (!info) return false;
    at.width = int(std::lround(width));
    float scale = float(at.width) / info->designSize.x;
    at.height = std::max(1, int(std::lround(info->designSize.y * scale)));
    if (double(at.width) * at.height <= PictureLibrary::StandInArea || at.width > 16384 ||
        !nearItsShape(float(at.height), height))
        return false;
    at.mirrored = flip == SDL_FLIP_HORIZONTAL;
    Vec2 center = (q.corner[0] + q.corner[2]) * 0.5f;
    at.x = int(std::round(center.x - at.width * 0.5f));
    at.y = int(std::round(center.y - at.height * 0.5f));
    const int tile = PictureTiles::TileWidth;
    at.first = std::max(0, (-at.x) / tile);
    at.last = std::min(PictureTiles::columns(at.width) - 1,
                       int(std::floor(float(ctx.view.width - 1 - at.x) / tile)));
    return true;
}

void SpriteRenderer::coverScreen(RenderContext& ctx, ScreenCover& cover) {
    columnRowsSet_ = false;
    ScreenQuad q;
    const Picture* info = nullptr;
    Landscape at;
    if (!screenQuad(ctx, q, info) || !onScreen(q, ctx.view) || !landscapeAt(ctx, q, at)) return;
    // Each strip of each column on the screen is drawn only above what hides all of that strip.
    const int strip = PictureTiles::StripWidth;
    columnRows_.clear();
    columnRowsFirst_ = at.first;
    for (int c = at.first; c <= at.last; ++c)
        for (int i = 0; i < PictureTiles::StripsPerTile; ++i) {
            int x = at.x + c * PictureTiles::TileWidth + i * strip;
            columnRows_.push_back(cover.hiddenFrom(x, x + strip) - at.y);
        }
    columnRowsSet_ = true;
    // Only columns that will be drawn as they are hide anything.
    if (!columnsMade(ctx, at, false)) return;
    for (int c = at.first; c <= at.last; ++c) {
        const PictureTiles::Tile* t = ctx.pictures->tiles().kept(tileKey(at, c));
        for (std::size_t i = 0; t && i < t->strips.size(); ++i) {
            int x = at.x + c * PictureTiles::TileWidth + int(i) * strip;
            const PictureTiles::Strip& s = t->strips[i];
            cover.add(x, std::min(x + strip, at.x + c * PictureTiles::TileWidth + t->width),
                      at.y + s.solidFrom, at.y + s.solidTo);
        }
    }
}

bool SpriteRenderer::drawLandscape(RenderContext& ctx, const ScreenQuad& q) {
    Landscape at;
    bool limited = columnRowsSet_;
    columnRowsSet_ = false;
    if (!landscapeAt(ctx, q, at)) return false;
    // A zoom changes the width every frame: columns are made once it holds still.
    wantedFrames_ = at.width == wantedWidth_ ? wantedFrames_ + 1 : 1;
    wantedWidth_ = at.width;
    bool make = at.width == shownWidth_ || shownWidth_ == 0 ||
                wantedFrames_ >= PictureLibrary::SettleFrames;
    PictureTiles& tiles = ctx.pictures->tiles();
    if (!columnsMade(ctx, at, make) && shownWidth_ != at.width && drawScaledColumns(ctx, at))
        return true;
    const Picture* standIn = nullptr;
    bool whole = true;
    for (int c = at.first; c <= at.last; ++c) {
        std::size_t i = std::size_t(c - columnRowsFirst_) * PictureTiles::StripsPerTile;
        const int* rows =
            limited && c >= columnRowsFirst_ && i < columnRows_.size() ? &columnRows_[i] : nullptr;
        if (const PictureTiles::Tile* t = tiles.kept(tileKey(at, c))) {
            PictureTiles::copy(ctx.renderer, *t, at.x + c * PictureTiles::TileWidth, at.y, rows);
        } else {
            drawStandInColumn(ctx, at, c, standIn);
            whole = false;
        }
    }
    if (whole) shownWidth_ = at.width;
    // The columns next in from either side are made ahead, so a drift shows them at once.
    for (int c : {at.first - 1, at.last + 1})
        if (make && c >= 0 && c < PictureTiles::columns(at.width)) tiles.tile(tileKey(at, c));
    return true;
}

bool SpriteRenderer::columnsMade(RenderContext& ctx, const Landscape& at, bool make) {
    bool all = true;
    for (int c = at.first; c <= at.last; ++c) {
        PictureTiles::Key key = tileKey(at, c);
        all = (make ? ctx.pictures->tiles().tile(key) : ctx.pictures->tiles().kept(key)) && all;
    }
    return all;
}

bool SpriteRenderer::drawScaledColumns(RenderContext& ctx, const Landscape& at) {
    if (shownWidth_ <= 0) return false;
    Landscape old = at;
    old.width = shownWidth_;
    float k = float(at.width) / float(old.width);
    const int tile = PictureTiles::TileWidth;
    old.first = std::max(0, int(std::floor(float(-at.x) / (k * tile))));
    old.last = std::min(PictureTiles::columns(old.width) - 1,
                        int(std::floor(float(ctx.view.width - 1 - at.x) / (k * tile))));
    std::vector<const PictureTiles::Tile*> shown;
    for (int c = old.first; c <= old.last; ++c) {
        shown.push_back(ctx.pictures->tiles().kept(tileKey(old, c)));
        if (!shown.back()) return false;
    }
    for (int c = old.first; c <= old.last; ++c) {
        const PictureTiles::Tile& t = *shown[std::size_t(c - old.first)];
        float ky = float(at.height) / float(t.height);
        auto scaled = [&](int strip) {
            PictureTiles::pieces(
                t, strip, 0, t.height, [&](SDL_Texture* kept, SDL_Rect src, int row) {
                    if (strip >= 0 && kept == t.texture) return;  // drawn with the body
                    int left = strip < 0 ? 0 : strip * PictureTiles::StripWidth;
                    // Edges rounded alike on both sides of a seam, so the pieces meet without gaps.
                    auto edgeX = [&](int x) { return int(std::floor(float(at.x) + float(x) * k)); };
                    auto edgeY = [&](int y) {
                        return int(std::floor(float(at.y) + float(y) * ky));
                    };
                    int x0 = c * tile + left;
                    SDL_Rect dst{edgeX(x0), edgeY(row), edgeX(x0 + src.w) - edgeX(x0),
                                 edgeY(row + src.h) - edgeY(row)};
                    SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_BLEND);
                    renderCopy(ctx.renderer, kept, &src, &dst);
                });
        };
        scaled(-1);
        if (t.ends)
            for (int i = 0; i < int(t.strips.size()); ++i) scaled(i);
    }
    return true;
}

void SpriteRenderer::drawStandInColumn(RenderContext& ctx, const Landscape& at, int column,
                                       const Picture*& standIn) {
    const Picture* info = PictureLibrary::describe(picture);
    if (!standIn && info) standIn = ctx.pictures->standIn(picture, at.width / info->designSize.x);
    if (!standIn) return;
    const int tile = PictureTiles::TileWidth;
    float x0 = float(at.x + column * tile),
          x1 = float(at.x + std::min(at.width, (column + 1) * tile));
    float y0 = float(at.y), y1 = float(at.y + at.height);
    float u0 = float(column * tile) / float(at.width), u1 = (x1 - float(at.x)) / float(at.width);
    if (at.mirrored) u0 = 1 - u0, u1 = 1 - u1;
    ScreenQuad part;
    part.corner[0] = {x0, y1}, part.corner[1] = {x1, y1}, part.corner[2] = {x1, y0},
    part.corner[3] = {x0, y0};
    part.uv[0] = {u0, 1}, part.uv[1] = {u1, 1}, part.uv[2] = {u1, 0}, part.uv[3] = {u0, 0};
    SDL_SetTextureScaleMode(standIn->texture, ctx.painter().scaling());
    drawQuad(ctx.renderer, ctx.batch, standIn->texture, part, color);
}

bool SpriteRenderer::describeLandscape(RenderContext& ctx, const ScreenQuad& q, DrawKey& key) {
    Landscape at;
    if (!landscapeAt(ctx, q, at)) return false;
    // Until every column on the screen is made at the drawn size, stand-ins show: such a frame
    // is drawn again rather than kept (the columns are made as the sprite is drawn).
    if (!columnsMade(ctx, at, false)) key.cacheable = false;
    // The columns made ahead stay too while a cached drawing stands in for the draw: the drift
    // that ends the stillness brings one of them on.
    for (int c : {at.first - 1, at.last + 1}) ctx.pictures->tiles().kept(tileKey(at, c));
    return true;
}

}  // namespace engine
