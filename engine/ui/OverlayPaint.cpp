/*
 * Draws pictures, labels and a dimming layer straight to the renderer in screen pixels, and sorts
 * out the input of an overlay that covers the game. takeCoveringEvent() turns mouse and finger
 * positions into the same pixels, so a press can be tested with inside() against the rectangle a
 * picture was drawn in, widened by withSlack() if wanted.
 */
#include "ui/OverlayPaint.hpp"

#include <algorithm>

#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"
#include "render/Screen.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "ui/Language.hpp"
#include "ui/TextCache.hpp"

namespace engine::overlay {

namespace {
// Corners run from bottom left through bottom right and top right to top left, with y pointing
// down.
ScreenQuad quadOf(const SDL_FRect& r) {
    ScreenQuad q;
    q.corner[0] = {r.x, r.y + r.h};
    q.corner[1] = {r.x + r.w, r.y + r.h};
    q.corner[2] = {r.x + r.w, r.y};
    q.corner[3] = {r.x, r.y};
    return q;
}
}  // namespace

bool inside(const SDL_FRect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

// The width sets the slack for the height too: 100 by 40 with 0.1 grows by 10 on each side to 120
// by 60.
SDL_FRect withSlack(const SDL_FRect& r, float fraction) {
    float slack = r.w * fraction;
    return {r.x - slack, r.y - slack, r.w + 2 * slack, r.h + 2 * slack};
}

void drawPicture(RenderContext& ctx, const std::string& name, const SDL_FRect& r) {
    const Picture* described = PictureLibrary::describe(name);
    // The width is the divisor below, so zero must not get through. A 200 wide design drawn 300
    // wide asks for scale 1.5.
    if (!described || described->designSize.x <= 0) return;
    const Picture* pic = ctx.pictures->get(name, r.w / described->designSize.x);
    if (pic) drawQuad(ctx.renderer, ctx.batch, pic->texture, quadOf(r), Color{});
}

void drawText(RenderContext& ctx, const void* owner, const std::string& text, float pixelSize,
              SDL_Color color, Vec2 centre) {
    TextStyle style;
    // Translated here, so callers pass the English text.
    style.text = tr(text);
    style.font = "bold";
    style.pixelSize = std::max(8, int(pixelSize));
    style.color = color;
    int w = 0, h = 0;
    SDL_Texture* tex = ctx.texts->get(owner, style, w, h);
    if (!tex) return;
    SDL_Rect dst{int(centre.x - w / 2.0f), int(centre.y - h / 2.0f), w, h};
    SDL_RenderCopy(ctx.renderer, tex, nullptr, &dst);
}

void dimScreen(RenderContext& ctx, Uint8 alpha) {
    // Without blending the fill would ignore alpha and hide the frame. Mode and colour stay set on
    // the renderer afterwards.
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ctx.renderer, 4, 10, 16, alpha);
    SDL_RenderFillRect(ctx.renderer, nullptr);
}

bool takeCoveringEvent(const SDL_Event& e, const std::function<void(Vec2)>& pressAt,
                       const std::function<void()>& close) {
    float k = Screen::pixelsPerPoint;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse press; that copy is taken but not passed on,
            // or one tap would press twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pressAt({e.button.x * k, e.button.y * k});
            return true;
        case SDL_FINGERDOWN:
            pressAt({e.tfinger.x * Screen::width, e.tfinger.y * Screen::height});
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) close();
            return true;
        default:
            return false;
    }
}

}  // namespace engine::overlay
