/*
 * Paints the desktop share chooser and answers presses on it, keeping no open flag of its own:
 * each entry point asks platform::shareSheet() afresh. Layout::of works from the screen size alone
 * and serves both the drawing and the hit test, so the close button reacts where it is painted.
 * Closing goes through platform::closeShareSheet(), and the next call then finds the sheet's new
 * state.
 */
#include "ui/ShareOverlay.hpp"

#include <algorithm>

#include "platform/Platform.hpp"
#include "render/Screen.hpp"
#include "ui/OverlayPaint.hpp"

namespace engine {

// The tighter of two limits sets the card's width: 62% of the screen's width, or the width whose
// 1.6:1 height fills 70% of the screen's. At 1920 x 1080 that is min(1190.4, 1209.6) = 1190.4, so
// the card is 744 high.
ShareOverlay::Layout ShareOverlay::Layout::of(int width, int height) {
    float w = float(width), h = float(height);
    Layout l;
    // The card's picture is 800 x 500.
    float cardWidth = std::min(w * 0.62f, h * 0.7f * 1.6f);
    float cardHeight = cardWidth / 1.6f;
    l.card = {(w - cardWidth) / 2, (h - cardHeight) / 2, cardWidth, cardHeight};
    // The 56-pixel floor takes over once the card is lower than about 295 pixels.
    float size = std::max(56.0f, cardHeight * 0.19f);
    // A quarter of the button hangs past the card's right edge and a quarter above its top.
    l.close = {l.card.x + cardWidth - size * 0.75f, l.card.y - size * 0.25f, size, size};
    return l;
}

bool ShareOverlay::pressAt(Vec2 screen, int width, int height) {
    if (!platform::shareSheet().open) return false;
    if (!overlay::inside(overlay::withSlack(Layout::of(width, height).close, 0.2f), screen))
        return false;
    platform::closeShareSheet();
    return true;
}

bool ShareOverlay::handleEvent(const SDL_Event& e) {
    if (!platform::shareSheet().open) return false;
    return overlay::takeCoveringEvent(
        e, [](Vec2 p) { pressAt(p, Screen::width, Screen::height); },
        [] { platform::closeShareSheet(); });
}

void ShareOverlay::describe(DrawKey& key) {
    const platform::ShareSheet& sheet = platform::shareSheet();
    key.look.add(sheet.open);
    key.look.add(sheet.title);
    key.look.add(sheet.text);
}

void ShareOverlay::draw(RenderContext& ctx, int width, int height) {
    const platform::ShareSheet& sheet = platform::shareSheet();
    if (!sheet.open) return;
    Layout l = Layout::of(width, height);
    const SDL_FRect& c = l.card;
    overlay::dimScreen(ctx, 200);
    overlay::drawPicture(ctx, "ui/share_card", c);
    // The card's header band is its top quarter.
    overlay::drawText(ctx, &titleSlot_, sheet.title, c.h * 0.12f, {255, 255, 255, 255},
                      {c.x + c.w / 2, c.y + c.h * 0.13f});
    // The address field spans 700 of the card's 800 design pixels; a long address gets smaller.
    float fits = c.w * 0.8f * 1.7f / std::max(1.0f, float(sheet.text.size()));
    // On a card 1190.4 wide and 744 high, 40 bytes of text give fits = 40.5, below the normal
    // 52.1, so 40.5 is used.
    overlay::drawText(ctx, &textSlot_, sheet.text, std::min(c.h * 0.07f, fits), {39, 50, 59, 255},
                      {c.x + c.w / 2, c.y + c.h * 0.51f});
    if (sheet.copied)
        overlay::drawText(ctx, &hintSlot_, "Copied to the clipboard", c.h * 0.055f,
                          {90, 104, 116, 255}, {c.x + c.w / 2, c.y + c.h * 0.78f});
    overlay::drawPicture(ctx, "ui/ad/close", l.close);
}

}  // namespace engine
