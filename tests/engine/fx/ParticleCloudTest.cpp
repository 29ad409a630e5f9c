// Software dust drawn as one cloud looks like its particles blended one by one, a cloud blended
// straight into the frame is the same to the bit as its picture blended by SDL, and an effect
// whose particles differ in colour is still drawn one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "core/SceneObject.hpp"
#include "engine/FrameCompare.hpp"
#include "engine/PictureStage.hpp"
#include "fx/ParticleCanvas.hpp"
#include "fx/ParticleEffect.hpp"
#include "render/ColorUtil.hpp"
#include "render/RenderContext.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/software/SoftwareCopy.hpp"

using namespace engine;
using enginetest::worstChannel;

namespace {

Color hex(const char* text) {
    Color c;
    parseHexColor(text, c);
    return c;
}

class ParticleCloud : public enginetest::PictureStage {
  protected:
    static constexpr int W = 320, H = 240;
    ParticleCloud() : PictureStage(W, H) {}

    void SetUp() override {
        PictureStage::SetUp();
        canvas = std::make_unique<ParticleCanvas>(renderer);
        ctx.renderer = renderer;
        ctx.pictures = pictures.get();
        ctx.software = true;
        ctx.view.center = {0, 0};
        ctx.view.pixelsPerUnit = 40;
        ctx.view.width = W;
        ctx.view.height = H;
        // A burst like the forest's debris: soft round pictures thrown out of one spot, so
        // they overlap many times over, some half off the screen's left edge.
        fx = scene.createObject("Burst")->add<ParticleEffect>();
        fx->object().setPosition({-2.5f, -1, 0});
        fx->stop(true);
        fx->picture = "world/smoke";
        fx->startColor = hex("#7a5634ff");
        fx->startLifetime = {0.5f, 0.9f};
        fx->startSpeed = {3, 8};
        fx->startSize = {2, 3.5f};
        fx->shape.angle = 65;
        fx->shape.radius = 0.8f;
        fx->drag = 2.2f;
        fx->gravity = {0, -14};
    }
    void TearDown() override {
        clearSoftwareFrame(renderer);
        canvas.reset();
        PictureStage::TearDown();
    }

    // The effect over a plain background, drawn a few frames so every copy it wants is made.
    std::vector<Uint32> drawn(ParticleCanvas* with) {
        ctx.particleCanvas = with;
        for (int frame = 0; frame < 6; ++frame) {
            SDL_SetRenderDrawColor(renderer, 90, 150, 210, 255);
            SDL_RenderClear(renderer);
            fx->draw(ctx);
            ctx.batch.clear();
            SDL_RenderFlush(renderer);
            pictures->endFrame();
            canvas->endFrame();
        }
        std::vector<Uint32> px(std::size_t(W) * H);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), W * 4);
        return px;
    }
    // The mean difference over the pixels with dust in either.
    static double meanChannel(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] == a.front() && b[i] == b.front()) continue;
            ++n;
            for (int shift : {0, 8, 16})
                sum += std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
        }
        return n ? sum / (3.0 * n) : 0;
    }

    // Draws go straight into the frame, as in the game, or all through SDL.
    void intoFrame(bool yes) {
        if (yes)
            setSoftwareFrame(renderer, [this] { return target; });
        else
            clearSoftwareFrame(renderer);
    }

    std::unique_ptr<ParticleCanvas> canvas;
    RenderContext ctx;
    Scene scene{"Dust", nullptr};
    ParticleEffect* fx = nullptr;
};

TEST_F(ParticleCloud, LooksLikeItsParticlesBlendedOneByOne) {
    struct Case {
        const char* what;
        std::vector<const char*> colors;  // colour over life, spread evenly
        float age;                        // seconds the burst has flown
    };
    const Case cases[] = {
        {"opaque at first", {"#ffffffff"}, 0.05f},
        {"see-through", {"#ffffffa0"}, 0.2f},
        {"fading at its own pace each", {"#ffffffff", "#ffffffc0", "#ffffff00"}, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        intoFrame(true);
        std::vector<float> times;
        std::vector<Color> colors;
        for (std::size_t i = 0; i < c.colors.size(); ++i) {
            times.push_back(c.colors.size() > 1 ? float(i) / float(c.colors.size() - 1) : 0.0f);
            colors.push_back(hex(c.colors[i]));
        }
        fx->colorOverLife = Gradient(times, colors);
        fx->clear();
        fx->emit(30);
        fx->simulate(c.age);
        ASSERT_GT(fx->particleCount(), 20u);
        long before = canvas->cloudsIntoFrame();
        std::vector<Uint32> cloud = drawn(canvas.get());
        EXPECT_GT(canvas->cloudsIntoFrame(), before);
        std::vector<Uint32> oneByOne = drawn(nullptr);
        // One by one, each blend rounds down a level, and a pixel under twenty particles drifts
        // by as many; the cloud rounds once.
        EXPECT_LE(worstChannel(cloud, oneByOne), 16);
        EXPECT_LE(meanChannel(cloud, oneByOne), 5.0);
        std::size_t dusty =
            std::count_if(cloud.begin(), cloud.end(), [&](Uint32 p) { return p != cloud.front(); });
        EXPECT_GT(dusty, std::size_t(W) * H / 20);
    }
}

TEST_F(ParticleCloud, ParticlesOfDifferentColoursAreDrawnOneByOne) {
    fx->colorOverLife = Gradient({0, 1}, {hex("#ffffffff"), hex("#4080ffff")});
    fx->emit(30);
    fx->simulate(0.2f);
    long before = canvas->cloudsDrawn();
    std::vector<Uint32> withCanvas = drawn(canvas.get());
    EXPECT_EQ(canvas->cloudsDrawn(), before);
    EXPECT_EQ(worstChannel(withCanvas, drawn(nullptr)), 0);
}

// A cloud laid by hand: where each picture lands, how wide and how strongly.
struct Stamp {
    int x, y, width;
    Uint8 alpha;
};

// The frame's colour pixels, row by row.
std::vector<Uint32> pixelsOf(SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = static_cast<const Uint32*>(s->pixels) + std::size_t(y) * s->pitch / 4;
        for (int x = 0; x < s->w; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    return out;
}

TEST_F(ParticleCloud, ACloudIsItsWholePictureBlendedBySdlToTheBit) {
    // The cloud as it was first made: what every particle lets through gathered over the whole
    // screen, turned into one picture and blended by SDL.
    auto bySdl = [&](SDL_Surface* frame, const std::vector<Stamp>& stamps, SDL_Color color) {
        std::vector<Uint8> through(std::size_t(W) * H, 255);
        for (const Stamp& s : stamps) {
            const ParticleCanvas::Mask* m = canvas->mask("world/smoke", s.width);
            for (int y = 0; y < m->height; ++y)
                for (int x = 0; x < m->width; ++x) {
                    if (s.x + x < 0 || s.x + x >= W || s.y + y < 0 || s.y + y >= H) continue;
                    Uint8& t = through[std::size_t(s.y + y) * W + s.x + x];
                    unsigned a = (m->alpha[std::size_t(y) * m->width + x] * s.alpha + 127) / 255;
                    t = Uint8((t * (255 - a) + 127) / 255);
                }
        }
        std::vector<Uint32> px(through.size());
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = Uint32(255 - through[i]) << 24 | Uint32(color.r) << 16 | Uint32(color.g) << 8 |
                    color.b;
        SDL_Surface* cloud = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), W, H, 32, W * 4,
                                                                SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(cloud, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(cloud, nullptr, frame, nullptr);
        SDL_FreeSurface(cloud);
    };
    // A frame whose every pixel differs from its neighbours', so a cloud a pixel off shows.
    auto paint = [](SDL_Surface* frame) {
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x)
                static_cast<Uint32*>(frame->pixels)[std::size_t(y) * frame->pitch / 4 + x] =
                    Uint32(x * 3 & 255) << 16 | Uint32(y * 5 & 255) << 8 | Uint32((x + y) & 255);
    };
    struct Case {
        const char* what;
        std::vector<Stamp> stamps;
        SDL_Color color;
        SDL_Rect clip;  // empty: none
    };
    const Case cases[] = {
        {"overlapping, each reaching past the rows' earlier spans",
         {{100, 80, 61, 255},
          {120, 90, 40, 200},
          {80, 100, 61, 180},
          {140, 70, 23, 255},
          {101, 81, 61, 255},
          {60, 60, 7, 255},
          {90, 120, 40, 90}},
         {255, 255, 255, 255},
         {}},
        {"half off every edge of the screen",
         {{-30, 50, 61, 255},
          {W - 20, 120, 40, 230},
          {150, -25, 61, 200},
          {40, H - 9, 23, 255},
          {-10, -10, 40, 255},
          {W - 30, H - 30, 61, 160}},
         {122, 86, 52, 255},
         {}},
        {"fading to nothing",
         {{50, 50, 61, 40}, {70, 60, 61, 3}, {90, 70, 40, 1}},
         {141, 141, 141, 255},
         {}},
        {"tinted and cut by a clip",
         {{100, 80, 61, 255}, {130, 100, 61, 220}},
         {60, 200, 90, 255},
         {110, 90, 50, 37}},
    };
    for (bool direct : {true, false}) {
        intoFrame(direct);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (direct ? ", into the frame" : ", through SDL"));
            for (const Stamp& s : c.stamps) ASSERT_TRUE(canvas->mask("world/smoke", s.width));
            SDL_Rect bounds{}, screen{0, 0, W, H};
            bool any = false;
            for (const Stamp& s : c.stamps) {
                const ParticleCanvas::Mask* m = canvas->mask("world/smoke", s.width);
                SDL_Rect at{s.x, s.y, m->width, m->height}, seen;
                ASSERT_TRUE(SDL_IntersectRect(&at, &screen, &seen));
                if (!any) bounds = seen;
                any = true;
                SDL_UnionRect(&bounds, &seen, &bounds);
            }
            paint(target);
            SDL_Surface* expected = SDL_DuplicateSurface(target);
            const bool clipped = c.clip.w > 0;
            if (clipped) SDL_SetClipRect(expected, &c.clip);
            bySdl(expected, c.stamps, c.color);
            SDL_RenderSetClipRect(renderer, clipped ? &c.clip : nullptr);
            long before = canvas->cloudsIntoFrame();
            ASSERT_TRUE(canvas->begin(bounds));
            for (const Stamp& s : c.stamps)
                canvas->add(*canvas->mask("world/smoke", s.width), s.x, s.y, s.alpha);
            ASSERT_TRUE(canvas->finish(c.color));
            SDL_RenderFlush(renderer);
            SDL_RenderSetClipRect(renderer, nullptr);
            EXPECT_EQ(canvas->cloudsIntoFrame() - before, direct ? 1 : 0);
            std::vector<Uint32> got = pixelsOf(target), want = pixelsOf(expected);
            EXPECT_EQ(enginetest::differing(got, want), 0);
            EXPECT_GT(enginetest::differing(got,
                                            [&] {
                                                paint(expected);
                                                return pixelsOf(expected);
                                            }()),
                      0);
            SDL_FreeSurface(expected);
        }
    }
}

}  // namespace
