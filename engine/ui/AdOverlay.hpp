#pragma once
// The advertising stand-in's placeholders, drawn over everything: a banner strip at the top of the
// screen while a banner shows, and, while an advert covers the app, a full-screen card
// ("Advertisement", the kind of advert) with a close button. The close button (mouse or finger)
// and Escape close the covering advert; while it covers, no press or key reaches the game below
// (releases still do, so a finger that held a pedal lets go of it).
#include <string>

#include <SDL.h>

#include "core/Math.hpp"
#include "core/System.hpp"
#include "render/ScreenOverlay.hpp"

namespace engine {

namespace ads {
class Advert;
}

class AdOverlay : public System, public ScreenOverlay {
  public:
    // Where the parts sit on a screen of `width` x `height` pixels.
    struct Layout {
        SDL_FRect banner, card, close;
        static Layout of(int width, int height);
    };

    bool handleEvent(const SDL_Event& e) override;
    void draw(RenderContext& ctx, int width, int height) override;
    void describe(DrawKey& key) override;

    // A press at a screen point while an advert covers the app; true when it hit the close
    // button (and closed the advert).
    static bool pressAt(Vec2 screen, int width, int height);
    // "Interstitial", "Rewarded video", or "" for no advert.
    static std::string kindOf(const ads::Advert* advert);

  private:
    void drawBanner(RenderContext& ctx, const Layout& layout);
    void drawCard(RenderContext& ctx, const Layout& layout, const ads::Advert& advert);
    void drawText(RenderContext& ctx, int slot, const std::string& text, float pixelSize,
                  SDL_Color color, Vec2 centre);

    char textSlots_[4] = {};  // one cached label each
};

}  // namespace engine
