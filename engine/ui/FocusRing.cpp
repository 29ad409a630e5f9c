/*
 * Outlines the rectangle that MenuFocus marks as focused, reading the shared focus state afresh on
 * each call.
 */
#include "ui/FocusRing.hpp"

#include "render/RenderContext.hpp"
#include "ui/MenuFocus.hpp"

namespace engine {

// The key holds what the drawing depends on in the focus state; a hidden ring's position is left
// out, as it changes no pixel.
void FocusRing::describe(DrawKey& key) {
    key.look.add(focus_.ringShown);
    if (!focus_.ringShown) return;
    key.look.add(focus_.ring.x);
    key.look.add(focus_.ring.y);
    key.look.add(focus_.ring.w);
    key.look.add(focus_.ring.h);
}

void FocusRing::draw(RenderContext& ctx, int, int height) {
    if (!focus_.ringShown || !ctx.renderer) return;
    const int gap = FocusRing::gap(height), width = thickness(height);
    SDL_Rect r = focus_.ring;
    r.x -= gap;
    r.y -= gap;
    r.w += 2 * gap;
    r.h += 2 * gap;
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    // A dark edge outside a bright one reads on light and dark buttons alike.
    for (int i = 0; i < width + 2; ++i) {
        // At height 1080 the width is 6: six bright outlines grow outwards, then two dark ones.
        if (i < width)
            SDL_SetRenderDrawColor(ctx.renderer, 255, 214, 64, 255);
        else
            SDL_SetRenderDrawColor(ctx.renderer, 40, 30, 10, 160);
        SDL_Rect edge{r.x - i, r.y - i, r.w + 2 * i, r.h + 2 * i};
        SDL_RenderDrawRect(ctx.renderer, &edge);
    }
}

}  // namespace engine
