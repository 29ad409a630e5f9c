// Software dust drawn as one cloud looks like its particles blended one by one, and an effect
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
#include "render/PictureLibrary.hpp"
#include "render/RenderContext.hpp"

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
        long before = canvas->cloudsDrawn();
        std::vector<Uint32> cloud = drawn(canvas.get());
        EXPECT_GT(canvas->cloudsDrawn(), before);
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

}  // namespace
