#include "render/SpriteRenderer.hpp"

#include "core/SceneObject.hpp"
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

void SpriteRenderer::draw(RenderContext& ctx) {
    const Picture* info = PictureLibrary::describe(picture);
    if (!info) info = ctx.pictures->get(picture);
    if (!info) return;
    Vec2 worldSize = (size.x > 0 && size.y > 0) ? size : info->worldSize();
    Vec2 pv = pivot.x >= 0 ? pivot : info->pivot;
    Vec2 local[4] = {{-pv.x, -pv.y}, {1 - pv.x, -pv.y}, {1 - pv.x, 1 - pv.y}, {-pv.x, 1 - pv.y}};
    ScreenQuad q;
    for (int i = 0; i < 4; ++i) {
        Vec3 w = object().transformPoint({local[i].x * worldSize.x, local[i].y * worldSize.y, 0});
        q.corner[i] = ctx.view.worldToScreen(w.xy());
    }
    float screenWidth = (q.corner[1] - q.corner[0]).length();
    const Picture* pic = ctx.pictures->get(picture, screenWidth / info->designSize.x);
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

}  // namespace engine
