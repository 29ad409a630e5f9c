#pragma once
// What the screen overlays (advert placeholders, the share chooser) draw with: pictures into
// screen rectangles and one-line labels centred on a point, outside any canvas.
#include <functional>
#include <string>

#include <SDL.h>

#include "core/Math.hpp"

namespace engine {

struct RenderContext;

namespace overlay {

bool inside(const SDL_FRect& r, Vec2 p);
// The rectangle grown by `fraction` of its width on every side: a thumb is not a mouse pointer.
SDL_FRect withSlack(const SDL_FRect& r, float fraction);
void drawPicture(RenderContext& ctx, const std::string& name, const SDL_FRect& r);
// `owner` keys the label's cached texture; one address per label.
void drawText(RenderContext& ctx, const void* owner, const std::string& text, float pixelSize,
              SDL_Color color, Vec2 centre);
// Darkens the whole frame under a covering card.
void dimScreen(RenderContext& ctx, Uint8 alpha);

// The events of an overlay that covers the game: a mouse or finger press goes to `pressAt` (screen
// pixels) and Escape to `close`; presses and keys are taken (true), so nothing below sees them,
// while releases and moves pass on, so held controls let go.
bool takeCoveringEvent(const SDL_Event& e, const std::function<void(Vec2)>& pressAt,
                       const std::function<void()>& close);

}  // namespace overlay
}  // namespace engine
