// The showcase scene loads from the game's content, runs, and is drawn off-screen to a PNG at a
// desktop size and at a phone's 19.5:9. Set TT_SCREENSHOT_DIR to keep the pictures.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GraphicsModule.hpp"
#include "audio/AudioModule.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "core/Time.hpp"
#include "ui/UILayout.hpp"

using namespace engine;

namespace {

// Loads the Showcase scene into a headless engine, runs it for 90 frames, and checks the PNG found
// at the screenshot path after the engine is gone. The test body runs once per ShotSize, whose
// width and height set both the render size and the expected picture size. The gas pedal's centre
// is taken from the UI layout while the engine lives, then used to sample that same pixel in the
// finished picture.
struct ShotSize {
    int width, height;
    const char* file;
};

// The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels, padding included.
// The surface must hold four bytes per pixel and the point must lie inside it, as neither is
// checked here.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
}

class ShowcaseScene : public ::testing::TestWithParam<ShotSize> {};

TEST_P(ShowcaseScene, RunsAndDrawsAScreenshotWithTheGasPedalOverTheWorld) {
    const ShotSize size = GetParam();
    const char* dir = std::getenv("TT_SCREENSHOT_DIR");
    std::string file = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/" + size.file;
    // With a picture from an earlier run out of the way, a run that writes nothing fails at
    // IMG_Load instead of passing on the old file.
    std::filesystem::remove(file);
    Time::reset();
    Content content{Content::defaultRoot()};
    registerGraphics(Registry::instance());
    registerAudio(Registry::instance());
    Vec2 gasCenter;
    {
        // The picture is read only after this block has destroyed the engine. The centre is copied
        // to a variable outside the block because the layout node is not used past it.
        Engine engine{content};
        GraphicsOptions options;
        options.headless = true;
        options.width = size.width;
        options.height = size.height;
        options.screenshotPath = file;
        for (auto& s : makeGraphicsSystems(options)) engine.addSystem(std::move(s));
        engine.addSystem(makeAudioSystem());
        ASSERT_TRUE(engine.loadSceneNow("Showcase"));
        for (int i = 0; i < 90; ++i) engine.frame(1.0f / 60.0f);
        SceneObject* gas = engine.scene()->find("GameCanvas/Pedals/Gas");
        ASSERT_NE(gas, nullptr);
        const UINode* node = engine.scene()->service<UILayout>().node(gas);
        ASSERT_NE(node, nullptr);
        gasCenter = node->screenCenter();
    }
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << file;
    // Gives pixelAt the four-byte layout it needs, with red in bits 16 to 23, whatever format the
    // PNG was loaded in.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(shot);
    EXPECT_EQ(rgb->w, size.width);
    EXPECT_EQ(rgb->h, size.height);
    // The pedal sits inside the screen, in the lower right, and is drawn (grey metal, not sky or
    // soil).
    EXPECT_GT(gasCenter.x, size.width * 0.75f);
    EXPECT_GT(gasCenter.y, size.height * 0.6f);
    EXPECT_LT(gasCenter.x, size.width);
    EXPECT_LT(gasCenter.y, size.height);
    Uint32 c = pixelAt(rgb, int(gasCenter.x), int(gasCenter.y));
    int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    // Grey has nearly equal channels: (120, 120, 120) sums to 0, while a brown of (128, 96, 64)
    // gives 32 + 32 = 64 and fails.
    EXPECT_LT(std::abs(r - g) + std::abs(g - b), 60) << std::hex << c;
    SDL_FreeSurface(rgb);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowcaseScene,
                         ::testing::Values(ShotSize{1280, 720, "showcase-1280x720.png"},
                                           ShotSize{2340, 1080, "showcase-2340x1080.png"}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
