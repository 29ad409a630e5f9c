/*
 * Paints and closes the placeholder adverts from what the ad service reports at that moment; the
 * overlay remembers no advert itself. Drawing and hit testing each rebuild the layout from the
 * screen size, so a press is tested against the place where the close button is painted. Events
 * are taken only while an advert covers the app, and a hit or the closing callback goes back to
 * the service. The frame key gathers the same state that drawing branches on.
 */
#include "ui/AdOverlay.hpp"

#include <algorithm>

#include "platform/Ads.hpp"
#include "render/RenderContext.hpp"
#include "render/Screen.hpp"
#include "ui/Language.hpp"
#include "ui/OverlayPaint.hpp"

namespace engine {

using overlay::drawPicture;

// Sizes follow the screen within limits. At 1920 x 1080 the banner is 91.8 high and 587.5 wide,
// the card is min(1344, 1382.4) = 1344 wide and 840 high, and the close button is 142.8 square.
AdOverlay::Layout AdOverlay::Layout::of(int width, int height) {
    float w = float(width), h = float(height);
    Layout l;
    float bannerHeight = std::max(50.0f, h * 0.085f);
    float bannerWidth = std::min(w * 0.9f, bannerHeight * 6.4f);
    l.banner = {(w - bannerWidth) / 2, 0, bannerWidth, bannerHeight};
    float cardWidth = std::min(w * 0.7f, h * 0.8f * 1.6f);
    float cardHeight = cardWidth / 1.6f;
    l.card = {(w - cardWidth) / 2, (h - cardHeight) / 2, cardWidth, cardHeight};
    // Big enough for a thumb, sitting on the card's top-right corner.
    float size = std::max(56.0f, cardHeight * 0.17f);
    // A quarter of the button hangs past the card's right edge and a quarter above its top.
    l.close = {l.card.x + cardWidth - size * 0.75f, l.card.y - size * 0.25f, size, size};
    return l;
}

// Casting a null pointer gives null, so no advert falls through both tests to the empty string.
std::string AdOverlay::kindOf(const ads::Advert* advert) {
    if (dynamic_cast<const ads::RewardedAd*>(advert)) return untranslated("Rewarded video");
    if (dynamic_cast<const ads::InterstitialAd*>(advert)) return untranslated("Interstitial");
    return advert ? untranslated("Advert") : "";
}

bool AdOverlay::pressAt(Vec2 screen, int width, int height) {
    auto& sdk = ads::AdService::instance();
    if (!sdk.covering()) return false;
    if (!overlay::inside(overlay::withSlack(Layout::of(width, height).close, 0.2f), screen))
        return false;
    sdk.closeCovering();
    return true;
}

bool AdOverlay::handleEvent(const SDL_Event& e) {
    if (!ads::AdService::instance().covering()) return false;
    // The result of pressAt is dropped here, so a press that misses the button is still answered
    // by takeCoveringEvent.
    return overlay::takeCoveringEvent(
        e, [](Vec2 p) { pressAt(p, Screen::width, Screen::height); },
        [] { ads::AdService::instance().closeCovering(); });
}

void AdOverlay::draw(RenderContext& ctx, int width, int height) {
    auto& sdk = ads::AdService::instance();
    Layout layout = Layout::of(width, height);
    // A covering advert replaces the banner for the frame; the two are not drawn together.
    if (const ads::Advert* covering = sdk.covering()) {
        drawCard(ctx, layout, *covering);
        return;
    }
    if (!sdk.visibleBanners().empty()) drawBanner(ctx, layout);
}

void AdOverlay::describe(DrawKey& key) {
    auto& sdk = ads::AdService::instance();
    const ads::Advert* covering = sdk.covering();
    key.look.add(covering);
    key.look.add(covering ? std::string(kindOf(covering)) : std::string());
    key.look.add(sdk.visibleBanners().empty());
}

// The badge's middle is (18 + 80) / 2 = 49 of 640, which gives the 0.077 below.
void AdOverlay::drawBanner(RenderContext& ctx, const Layout& l) {
    drawPicture(ctx, "ui/ad/banner", l.banner);
    const SDL_FRect& b = l.banner;
    // The badge of the picture spans 18..80 of its 640 design pixels.
    drawText(ctx, 0, "Ad", b.h * 0.3f, {40, 30, 10, 255}, {b.x + b.w * 0.077f, b.y + b.h * 0.5f});
    drawText(ctx, 1, "Advertisement", b.h * 0.36f, {255, 255, 255, 255},
             {b.x + b.w * 0.55f, b.y + b.h * 0.5f});
}

void AdOverlay::drawCard(RenderContext& ctx, const Layout& l, const ads::Advert& advert) {
    overlay::dimScreen(ctx, 215);
    drawPicture(ctx, "ui/ad/card", l.card);
    const SDL_FRect& c = l.card;
    // The card's header band is its top quarter; the kind goes under its picture.
    drawText(ctx, 2, "Advertisement", c.h * 0.12f, {255, 255, 255, 255},
             {c.x + c.w / 2, c.y + c.h * 0.13f});
    drawText(ctx, 3, kindOf(&advert), c.h * 0.08f, {39, 50, 59, 255},
             {c.x + c.w / 2, c.y + c.h * 0.86f});
    drawPicture(ctx, "ui/ad/close", l.close);
}

void AdOverlay::drawText(RenderContext& ctx, int slot, const std::string& text, float pixelSize,
                         SDL_Color color, Vec2 centre) {
    // Each label passes the address of its own slot: 0 and 1 for the banner, 2 and 3 for the card.
    // A further label needs a larger array.
    overlay::drawText(ctx, &textSlots_[slot], text, pixelSize, color, centre);
}

}  // namespace engine
