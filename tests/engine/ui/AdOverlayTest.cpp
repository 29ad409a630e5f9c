// The advert placeholders drawn over a frame, and their close button, through the display's own
// event path. Set TT_SCREENSHOT_DIR to keep the pictures.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GraphicsModule.hpp"
#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "engine/ui/UiScene.hpp"
#include "platform/Ads.hpp"
#include "platform/AppSettings.hpp"
#include "platform/Platform.hpp"
#include "render/Camera.hpp"
#include "render/RenderSystem.hpp"
#include "ui/AdOverlay.hpp"
#include "ui/ShareOverlay.hpp"
#include "ui/UIInputSystem.hpp"

using namespace engine;

namespace {

// Channels are held as ints from 0 to 255, so the tests can add three of them for a brightness
// without wrapping.
struct Rgb {
    int r, g, b;
};

// A white world under a canvas that a press anywhere reaches, drawn off-screen at 1280 x 720 with
// the overlay on top.
class AdOverlayTest : public ::testing::Test {
  protected:
    // The display, the UI scene and the overlay layout all take this size, so a point from the
    // layout is also a pixel in the saved picture and a place to press.
    static constexpr int W = 1280, H = 720;

    // The advert service and the share sheet are reached through global calls, so both are put
    // back to a known state here and again in the destructor. Otherwise an advert or sheet left
    // open by one test could cover the next one's screen. Content and settings are set before the
    // display is made.
    AdOverlayTest() {
        Content::setCurrent(&content);
        AppSettings s;
        // One second of loading is what the tests step over with tick(1.5f). A longer delay here
        // needs longer ticks there.
        s.ads.loadDelaySeconds = 1;
        AppSettings::set(s);
        ads::AdService::instance().reset();
        GraphicsOptions options;
        options.headless = true;
        options.width = W;
        options.height = H;
        options.screenshotPath = shotPath("unused.png");
        // The display gets the input system's address, so what the overlays let through can be
        // seen in `input`.
        display = makeDisplay(options, &input);
        display->addOverlay(&overlay);
        display->addOverlay(&share);
        platform::setDryRun(true);
        platform::closeShareSheet();
        ui.scene.createObject("Camera")->add<Camera>()->backgroundColor = Color{1, 1, 1, 1};
        backdrop = ui.element("Everything", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
        // Alpha 0 leaves the white world unchanged in the pixel readings, while the element is
        // still there to log any press that gets past an overlay.
        backdrop->get<Image>()->color = Color{1, 1, 1, 0};
        backdrop->add<uitest::PointerLog>();
    }
    ~AdOverlayTest() override {
        ads::AdService::instance().reset();
        platform::closeShareSheet();
    }

    static std::string shotPath(const std::string& name) {
        // The string returned by TempDir lives until the end of the return statement, and
        // std::string copies it by then. Keeping its c_str() in a variable first would leave a
        // dangling pointer.
        const char* dir = std::getenv("TT_SCREENSHOT_DIR");
        return std::string(dir ? dir : ::testing::TempDir().c_str()) + "/" + name;
    }
    // Draws a frame and reads back one pixel per point asked for.
    std::vector<Rgb> drawAndRead(const std::string& name, const std::vector<Vec2>& points) {
        // The picture goes through a file and back, so the pixels checked are those of the
        // screenshot that is kept. A frame must be drawn first, or the screenshot would not show
        // the state under test.
        EXPECT_TRUE(display->drawFrame(ui.scene));
        std::string file = shotPath(name);
        EXPECT_TRUE(display->saveScreenshot(file));
        SDL_Surface* shot = IMG_Load(file.c_str());
        std::vector<Rgb> out;
        // A picture that cannot be loaded gives an empty list, which is why callers assert the
        // size before indexing.
        if (!shot) return out;
        // RGB888 takes 32 bits a pixel in SDL, with red in bits 16 to 23, green in 8 to 15 and
        // blue in 0 to 7. Converting to it lets one read work whatever format the file loaded as.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(shot);
        for (Vec2 p : points) {
            // The pitch is in bytes, so a quarter of it is the row length in pixels. With a pitch
            // of 5120, the point (10, 710) is pixel 710 * 1280 + 10 = 908810. Points must lie
            // inside the picture, as nothing here checks them.
            Uint32 c = static_cast<Uint32*>(rgb->pixels)[int(p.y) * (rgb->pitch / 4) + int(p.x)];
            out.push_back({int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)});
        }
        SDL_FreeSurface(rgb);
        return out;
    }
    // Puts the event on SDL's queue and starts a frame, so the display passes it through its
    // overlays and input as in a run. Tests check the outcome straight after, with no frame drawn.
    // SDL_PushEvent wants a pointer it may write through, hence the copy.
    void push(const SDL_Event& e) {
        SDL_Event copy = e;
        SDL_PushEvent(&copy);
        display->beginFrame(ui.scene);
    }
    static SDL_Event mouse(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
        return e;
    }
    static Vec2 centre(const SDL_FRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    // Takes an advert through load, wait and show in that order, leaving it covering the screen.
    // The listener is added before show so that no close is missed. A second call replaces the
    // earlier advert, while `closed` keeps counting across both.
    ads::InterstitialAd& showInterstitial() {
        interstitial = std::make_unique<ads::InterstitialAd>("unit");
        interstitial->OnAdClosed += [this] { ++closed; };
        interstitial->loadAd({});
        // 1.5 seconds is past the one second load delay set in the constructor, so the advert is
        // ready by the time it is shown.
        ads::AdService::instance().tick(1.5f);
        interstitial->show();
        return *interstitial;
    }
    bool covered() const { return ads::AdService::instance().covering() != nullptr; }

    Content content{Content::defaultRoot()};
    uitest::UiScene ui{W, H};
    UIInputSystem input;
    AdOverlay overlay;
    ShareOverlay share;
    // Members are destroyed in reverse order, so the display goes before the overlays and the
    // input system whose addresses it was given. Moving it above them would leave it holding
    // pointers to dead objects.
    std::unique_ptr<RenderSystem> display;
    SceneObject* backdrop;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    int closed = 0;
    // Worked out from the display's size, so tests aim at the card and button by their computed
    // places and keep working if the proportions change.
    AdOverlay::Layout layout = AdOverlay::Layout::of(W, H);
};

TEST_F(AdOverlayTest, ACoveringAdvertDrawsItsCardOverADimmedScreen) {
    showInterstitial();
    const SDL_FRect& card = layout.card;
    // Three points are read: the world near the bottom left corner, clear of the card; a spot 8%
    // across and 12% down the card, in its header; and the middle of the close button.
    auto px =
        drawAndRead("advert-card-1280x720.png", {{10, H - 10.0f},
                                                 {card.x + card.w * 0.08f, card.y + card.h * 0.12f},
                                                 centre(layout.close)});
    ASSERT_EQ(px.size(), 3u);
    // Undimmed white would sum to 765; the limit of 210 means an average below 70 a channel.
    EXPECT_LT(px[0].r + px[0].g + px[0].b, 3 * 70);  // the white world, dimmed
    EXPECT_GT(px[1].r, 200);                         // the card's orange header
    EXPECT_GT(px[1].g, 110);
    EXPECT_LT(px[1].b, 110);
    EXPECT_GT(px[2].r + px[2].g + px[2].b, 3 * 200);  // the white cross of the close button
    EXPECT_EQ(AdOverlay::kindOf(interstitial.get()), "Interstitial");
    // This advert is neither loaded nor shown, so its kind has to come from the object itself.
    ads::RewardedAd rewarded("unit");
    EXPECT_EQ(AdOverlay::kindOf(&rewarded), "Rewarded video");
}

TEST_F(AdOverlayTest, AVisibleBannerIsAStripAtTheTop) {
    // A point on the banner's badge, clear of its label.
    const SDL_FRect& b = layout.banner;
    Vec2 badge{b.x + b.w * 0.034f, b.y + b.h * 0.32f};
    // Read before any banner exists, this shows the point is white by itself, so the yellow found
    // later must come from the banner.
    auto before = drawAndRead("no-banner-1280x720.png", {badge});
    ads::BannerView banner("unit", ads::BannerPosition::Top);
    banner.loadAd({});
    ads::AdService::instance().tick(1.5f);
    // The banner has no show call: loading it and letting the delay pass is enough to make it
    // visible.
    ASSERT_TRUE(banner.isVisible());
    auto after = drawAndRead("banner-1280x720.png", {badge, {b.x + b.w / 2, b.y + b.h + 20}});
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_GT(before[0].b, 240);  // white world
    EXPECT_GT(after[0].r, 200);   // the yellow badge
    EXPECT_LT(after[0].b, 120);
    EXPECT_GT(after[1].b, 240);  // nothing under the strip
    EXPECT_EQ(b.y, 0);
}

// The card swallows a press and its release, so neither the input system nor the backdrop's log
// sees them. The button acts on the press itself: the advert is gone before any release is sent.
TEST_F(AdOverlayTest, TheCloseButtonClosesAndNothingBelowIsPressedMeanwhile) {
    showInterstitial();
    push(mouse(SDL_MOUSEBUTTONDOWN, centre(layout.card)));  // on the card, not its button
    EXPECT_TRUE(covered());
    EXPECT_FALSE(input.isHeld(UIInputSystem::MousePointer));
    push(mouse(SDL_MOUSEBUTTONUP, centre(layout.card)));
    EXPECT_TRUE(backdrop->get<uitest::PointerLog>()->events.empty());
    push(mouse(SDL_MOUSEBUTTONDOWN, centre(layout.close)));
    EXPECT_FALSE(covered());
    EXPECT_EQ(closed, 1);
    // Uncovered, the same press reaches the game again.
    push(mouse(SDL_MOUSEBUTTONDOWN, centre(layout.card)));
    EXPECT_TRUE(input.isHeld(UIInputSystem::MousePointer));
}

TEST_F(AdOverlayTest, AFingerOrEscapeClosesToo) {
    showInterstitial();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    Vec2 c = centre(layout.close);
    // SDL gives finger positions as fractions of the window, so the pixel position is divided by
    // its size: x = 640 becomes 0.5.
    finger.tfinger.x = c.x / W;
    finger.tfinger.y = c.y / H;
    push(finger);
    EXPECT_FALSE(covered());
    showInterstitial();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(key);
    EXPECT_FALSE(covered());
    // One close from the finger and one from Escape, each on its own advert.
    EXPECT_EQ(closed, 2);
}

// Needs no display, since the layout is a plain function of width and height. The sizes cover
// wide, very wide, square and small screens; the last, 480 x 320, is where a button scaled purely
// by size would shrink most.
TEST(AdOverlayLayoutTest, PartsStayOnScreenAndBigEnoughForAThumb) {
    for (auto [w, h] :
         {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{800, 800}, std::pair{480, 320}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        auto l = AdOverlay::Layout::of(w, h);
        for (const SDL_FRect& r : {l.banner, l.card, l.close}) {
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, float(w));
            EXPECT_LE(r.y + r.h, float(h));
        }
        EXPECT_GE(l.close.w, 56);
    }
}

// The share chooser stand-in: its card over a dimmed game, closed by its button or Escape, and
// no press reaching the game while it is open.
TEST_F(AdOverlayTest, TheShareChooserCoversTheGameUntilItIsClosed) {
    platform::share("Share Via", "https://play.example.com/store/apps/details?id=x");
    ShareOverlay::Layout l = ShareOverlay::Layout::of(W, H);
    auto px = drawAndRead("share-1280x720.png",
                          {{10, H - 10.0f},
                           {l.card.x + l.card.w * 0.08f, l.card.y + l.card.h * 0.12f},
                           centre(l.close)});
    ASSERT_EQ(px.size(), 3u);
    EXPECT_LT(px[0].r + px[0].g + px[0].b, 3 * 70);  // the white world, dimmed
    EXPECT_GT(px[1].r, 200);                         // the card's orange header
    EXPECT_LT(px[1].b, 110);
    EXPECT_GT(px[2].r + px[2].g + px[2].b, 3 * 200);  // the close button's white cross
    push(mouse(SDL_MOUSEBUTTONDOWN, centre(l.card)));
    push(mouse(SDL_MOUSEBUTTONUP, centre(l.card)));
    EXPECT_TRUE(platform::shareSheet().open);
    EXPECT_TRUE(backdrop->get<uitest::PointerLog>()->events.empty());
    // The press alone closes the chooser; its release follows afterwards, so the next press on the
    // card's place starts afresh and reaches the game.
    push(mouse(SDL_MOUSEBUTTONDOWN, centre(l.close)));
    EXPECT_FALSE(platform::shareSheet().open);
    push(mouse(SDL_MOUSEBUTTONUP, centre(l.close)));
    push(mouse(SDL_MOUSEBUTTONDOWN, centre(l.card)));
    EXPECT_TRUE(input.isHeld(UIInputSystem::MousePointer));  // the game takes presses again

    // Opened a second time, which also shows that a closed chooser can come back.
    platform::share("Share Via", "https://play.example.com/store/apps/details?id=x");
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    push(escape);
    EXPECT_FALSE(platform::shareSheet().open);
}

}  // namespace
