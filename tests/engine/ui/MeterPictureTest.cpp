// Round meters and UI pictures drawn from caches: a partly filled meter copied from its cached
// fill must look like the fan drawn directly, be drawn again only when its fill moves by a step
// that shows, and a full picture must come out like its scaled drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "engine/FrameCompare.hpp"
#include "engine/Offscreen.hpp"
#include "render/RenderContext.hpp"
#include "render/RenderSystem.hpp"
#include "render/caches/FillCache.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/UILayout.hpp"
#include "ui/UIRect.hpp"

using namespace engine;

namespace {

constexpr int W = 640, H = 360;

struct MeterScene : enginetest::OffscreenScene {
    Image* meter;

    MeterScene() : OffscreenScene(W, H, "meters") {
        auto* canvas = scene.createObject("Canvas");
        canvas->add<Canvas>();
        auto* o = scene.createObject("Meter", canvas);
        o->add<UIRect>()->sizeDelta = {900, 900};  // 300 pixels at this screen size
        meter = o->add<Image>();
        meter->picture = "ui/pedals/meter_ring";
        meter->color = {1, 0.7f, 0.28f, 1};
        meter->fillMethod = Image::FillMethod::Radial360;
        meter->fillOrigin = 2;
    }

    // Draws frames until the copy of `name` at `width` is made (larger ones on a worker).
    void drawUntilSized(const char* name, int width, bool turned = false) {
        for (int i = 0; i < 40 && !rs->pictures().hasSized(name, width, turned); ++i) {
            draw(true);
            rs->pictures().endFrame();
        }
    }

    // The meter alone on a grey screen, drawn with or without the render system's caches.
    std::vector<Uint32> draw(bool cached) {
        SDL_Renderer* r = rs->display().renderer();
        RenderContext ctx;
        ctx.renderer = r;
        ctx.pictures = &rs->pictures();
        ctx.fills = cached ? &rs->fills() : nullptr;
        auto& layout = scene.service<UILayout>();
        layout.compute(W, H);
        SDL_SetRenderDrawColor(r, 90, 90, 90, 255);
        SDL_RenderClear(r);
        meter->draw(ctx, *layout.node(&meter->object()));
        std::vector<Uint32> px(std::size_t(W) * H);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), W * 4);
        return px;
    }
};

// Pixels of `b` not in `a` within a pixel: the cached copies sit on whole pixels.
int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    return enginetest::differingBeyondAPixel(a, b, W, H, 24);
}

int notBackground(const std::vector<Uint32>& a) {
    int n = 0;
    for (Uint32 p : a) n += (p & 0xFFFFFF) != 0x5A5A5A;
    return n;
}

// What is drawn over the background, as the rectangle around it.
SDL_Rect bounds(const std::vector<Uint32>& a) {
    int x0 = W, x1 = -1, y0 = H, y1 = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((a[std::size_t(y) * W + x] & 0xFFFFFF) != 0x5A5A5A)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(MeterPicture, ACachedFillLooksLikeTheFanDrawnDirectly) {
    MeterScene m;
    for (float amount : {0.05f, 0.37f, 0.5f, 0.81f, 0.999f}) {
        SCOPED_TRACE(amount);
        m.meter->fillAmount = amount;
        // The colour is in the cached fill: a see-through one too.
        if (amount > 0.9f) m.meter->color = {0.4f, 0.8f, 1, 0.5f};
        auto direct = m.draw(false), cached = m.draw(true);
        ASSERT_GT(notBackground(direct), 500);
        // Only the fan's cut edge may land a pixel apart.
        EXPECT_LT(differing(direct, cached), notBackground(direct) / 50);
    }
}

TEST(MeterPicture, TheFillIsDrawnAgainOnlyWhenItsStepChanges) {
    MeterScene m;
    m.meter->fillAmount = 0.5f;
    m.draw(true);
    long drawn = m.rs->fills().redraws();
    m.draw(true);
    EXPECT_EQ(m.rs->fills().redraws(), drawn) << "the same fill was drawn again";
    m.meter->fillAmount = 0.5f + 1e-5f;  // moves the edge by far less than a pixel
    m.draw(true);
    EXPECT_EQ(m.rs->fills().redraws(), drawn);
    m.meter->fillAmount = 0.55f;
    auto moved = m.draw(true);
    EXPECT_EQ(m.rs->fills().redraws(), drawn + 1);
    EXPECT_LT(differing(m.draw(false), moved), notBackground(moved) / 50);
    m.meter->fillAmount = 0;
    EXPECT_EQ(notBackground(m.draw(true)), 0) << "an empty meter shows nothing";
}

TEST(MeterPicture, AFullPictureComesFromTheExactSizeCopy) {
    MeterScene m;
    m.meter->fillAmount = 1;
    auto direct = m.draw(false);
    // The copy at the drawn size is made once it has been wanted for a few frames.
    m.drawUntilSized("ui/pedals/meter_ring", 300);
    ASSERT_TRUE(m.rs->pictures().hasSized("ui/pedals/meter_ring", 300));
    auto sized = m.draw(true);
    // The copy is sharper than the scaled drawing (which samples nearest pixels, and may land a
    // pixel or two off), but covers the same.
    SDL_Rect a = bounds(direct), b = bounds(sized);
    EXPECT_NEAR(a.x, b.x, 2);
    EXPECT_NEAR(a.y, b.y, 2);
    EXPECT_NEAR(a.w, b.w, 3);
    EXPECT_NEAR(a.h, b.h, 3);
    EXPECT_NEAR(notBackground(sized), notBackground(direct), notBackground(direct) / 10);
}

// A panel with borders (nine parts stretched) is put together once at its drawn size and
// copied from then on; it looks like its parts drawn directly, in its colour, and is put
// together again only when its size or colour changes.
TEST(MeterPicture, ASlicedPanelIsCopiedFromItsCachedPicture) {
    MeterScene m;
    m.meter->picture = "ui/panel";
    m.meter->fillMethod = Image::FillMethod::None;
    m.meter->object().get<UIRect>()->sizeDelta = {840, 300};
    for (Color c : {Color{1, 1, 1, 1}, Color{1, 0.5f, 0.3f, 0.6f}}) {
        SCOPED_TRACE(c.g);
        m.meter->color = c;
        long before = m.rs->fills().redraws();
        auto direct = m.draw(false), cached = m.draw(true);
        long drawn = m.rs->fills().redraws();
        EXPECT_EQ(drawn, before + 1) << "the panel was not put together";
        ASSERT_GT(notBackground(direct), 20000);
        EXPECT_LT(differing(direct, cached), notBackground(direct) / 200);
        m.draw(true);
        EXPECT_EQ(m.rs->fills().redraws(), drawn) << "an unchanged panel was put together again";
    }
    m.meter->object().get<UIRect>()->sizeDelta = {600, 300};
    auto direct = m.draw(false), cached = m.draw(true);
    EXPECT_LT(differing(direct, cached), notBackground(direct) / 200);
}

// A full picture copied at its size needs its step only until that copy is made; a partly
// filled one draws from the step and keeps it.
TEST(MeterPicture, OnlyAPictureDrawnFromItsStepKeepsIt) {
    MeterScene m;
    const float scale = 300.0f / 900.0f;
    for (float amount : {1.0f, 0.5f}) {
        SCOPED_TRACE(amount);
        m.meter->fillAmount = amount;
        m.drawUntilSized("ui/pedals/meter_ring", 300);
        for (int i = 0; i <= PictureLibrary::KeepFrames; ++i) {
            m.draw(true);
            m.rs->pictures().endFrame();
        }
        EXPECT_EQ(m.rs->pictures().hasStep("ui/pedals/meter_ring", scale), amount < 1);
        EXPECT_GT(notBackground(m.draw(true)), 500);
    }
}

TEST(MeterPicture, ATurnedPictureIsItsExactSizeCopyTurned) {
    // A gauge's needle turns every frame: drawn as two textured triangles it cost more in
    // software than all the rest of the UI.
    MeterScene m;
    m.meter->picture = "ui/gauge_needle";
    m.meter->fillMethod = Image::FillMethod::None;
    m.meter->color = {1, 1, 1, 1};
    for (float degrees : {35.0f, -120.0f}) {
        SCOPED_TRACE(degrees);
        m.meter->object().setEulerZ(degrees);
        auto direct = m.draw(false);
        m.drawUntilSized("ui/gauge_needle", 300, true);
        ASSERT_TRUE(m.rs->pictures().hasSized("ui/gauge_needle", 300, true));
        auto turned = m.draw(true);
        SDL_Rect a = bounds(direct), b = bounds(turned);
        EXPECT_NEAR(a.x, b.x, 3);
        EXPECT_NEAR(a.y, b.y, 3);
        EXPECT_NEAR(a.w, b.w, 4);
        EXPECT_NEAR(a.h, b.h, 4);
        EXPECT_NEAR(notBackground(turned), notBackground(direct), notBackground(direct) / 10);
        EXPECT_LT(differing(direct, turned), notBackground(direct) / 10);
    }
}

}  // namespace
