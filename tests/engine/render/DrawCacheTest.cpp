// The drawing caches: terrain tiles must look like the terrain drawn directly and be remade when
// the track or the zoom changes; pictures rasterised at their drawn size must be remade for a new
// size (but not while a size keeps changing) and drawn in parts exactly like the whole; the
// cached backdrop must look like the backdrop and never outlive a move.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "engine/ClipProbe.hpp"
#include "engine/FrameCompare.hpp"
#include "engine/Offscreen.hpp"
#include "engine/PictureStage.hpp"
#include "engine/ScratchContent.hpp"
#include "fx/ParticleEffect.hpp"
#include "render/Camera.hpp"
#include "render/ColorUtil.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"
#include "render/RenderSystem.hpp"
#include "render/ScreenCover.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"
#include "render/TerrainTilePainter.hpp"
#include "render/caches/BackdropCache.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/caches/TerrainTileCache.hpp"
#include "render/software/SoftwareCopy.hpp"

using namespace engine;

namespace {

using enginetest::differingBeyondAPixel;
using enginetest::Frame;

using enginetest::differing;
using enginetest::readFrame;
using enginetest::worstChannel;

class TerrainTiles : public ::testing::Test {
  protected:
    static constexpr int W = 640, H = 360;

    void SetUp() override {
        GraphicsOptions options;
        options.headless = true;
        options.width = W;
        options.height = H;
        options.screenshotPath = ::testing::TempDir() + "/terrain-tiles.png";
        rs = std::make_unique<RenderSystem>(options, nullptr);
        ASSERT_NE(rs->display().renderer(), nullptr);
        auto* cam = scene.createObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->add<Camera>();
        camera->backgroundColor = {0.3f, 0.6f, 0.9f, 1};
        // Off the grid's lines, so tiles do not start where the screen does.
        cam->setPosition({1.37f, 0.61f, -10});
        terrain = scene.createObject("Track")->add<TerrainRenderer>();
        // One fill colour: the direct drawing's bands and the tiles' smooth shading then agree.
        terrain->fillTop = terrain->fillBottom = {0.5f, 0.35f, 0.2f, 1};
        for (int i = 0; i <= 400; ++i) {
            float x = -20 + i * 0.1f;
            terrain->points.push_back({x, -1 + 1.5f * std::sin(0.7f * x)});
        }
    }

    // Draws a frame; true when the terrain came from tiles.
    bool draw() {
        rs->drawFrame(scene);
        return rs->terrainTiles().drewFromTiles(terrain);
    }
    Frame frame() { return readFrame(rs->display().renderer(), W, H); }
    // Draws until the cache has settled on tiles, then returns that frame.
    Frame settledFrame() {
        for (int i = 0; i < TerrainTileCache::SettleFrames + 1; ++i) draw();
        EXPECT_TRUE(draw());
        return frame();
    }
    // The screen row where ground starts, in a few columns.
    std::vector<int> surfaceRows(const Frame& f) {
        std::vector<int> rows;
        Uint32 sky = f[0];
        for (int x : {10, 150, 333, 500, 630}) {
            int y = 0;
            while (y < H && f[std::size_t(y) * W + x] == sky) ++y;
            rows.push_back(y);
        }
        return rows;
    }

    Scene scene{"Tiles", nullptr};
    std::unique_ptr<RenderSystem> rs;
    Camera* camera = nullptr;
    TerrainRenderer* terrain = nullptr;
};

TEST_F(TerrainTiles, LookLikeTheTerrainDrawnDirectlyAndAreRemadeWhenTrackOrZoomChange) {
    struct Change {
        const char* what;
        std::function<void()> apply;
        int rise;  // pixels the ground moves up on screen
    };
    const Change changes[] = {
        {"first frames", [] {}, 0},
        {"points raised by one unit",
         [this] {
             for (auto& p : terrain->points) p.y += 1;
         },
         36},
        {"object moved down by half a unit",
         [this] {
             terrain->object().setPosition({0, -0.5f, 0});
         },
         -18},
        {"camera zoomed in", [this] { camera->orthographicSize = 4; }, 0},
    };
    std::vector<int> before = surfaceRows(frame());
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // The frame right after a change is drawn directly, never from stale tiles.
        EXPECT_FALSE(draw());
        Frame direct = frame();
        std::vector<int> rows = surfaceRows(direct);
        if (c.rise != 0)
            for (std::size_t i = 0; i < rows.size(); ++i)
                EXPECT_NEAR(rows[i], before[i] - c.rise, 1) << "column " << i;
        Frame tiled = settledFrame();
        EXPECT_LT(differingBeyondAPixel(direct, tiled, W, H), W / 4);
        std::vector<int> tiledRows = surfaceRows(tiled);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_NEAR(tiledRows[i], rows[i], 1) << "column " << i;
        EXPECT_GT(rs->terrainTiles().tileCount(), 0u);
        before = rows;
    }
}

// See-through ground over the sky: a tile holds the ground's own colour and coverage, so copied
// over the sky it comes out as the ground drawn straight onto it (a tile painted with its colour
// already darkened by its coverage came out darker by as much again).
TEST_F(TerrainTiles, SeeThroughGroundLooksLikeItDrawnDirectly) {
    terrain->fillTop = terrain->fillBottom = {0.8f, 0.5f, 0.3f, 0.6f};
    terrain->edgeColor = {0.4f, 0.9f, 0.3f, 0.5f};
    terrain->edgeShade = {0.2f, 0.6f, 0.2f, 0.5f};
    EXPECT_FALSE(draw());
    Frame direct = frame();
    Frame tiled = settledFrame();
    std::vector<int> rows = surfaceRows(direct);
    const int columns[] = {10, 150, 333, 500, 630};
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int depth : {7, 30}) {  // in the band, in the fill
            SCOPED_TRACE(testing::Message()
                         << "column " << columns[i] << ", " << depth << " px down");
            int y = std::min(rows[i] + depth, H - 1);
            Uint32 a = direct[std::size_t(y) * W + columns[i]];
            Uint32 b = tiled[std::size_t(y) * W + columns[i]];
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int(a >> shift & 0xff), int(b >> shift & 0xff), 4);
        }
}

// One long segment across many tiles, its ends far off the screen: tiles between them hold it.
TEST_F(TerrainTiles, ASegmentLongerThanManyTilesIsInTheTilesItCrosses) {
    terrain->points = {{-300, 4}, {300, -5}};
    EXPECT_FALSE(draw());
    Frame direct = frame();
    Frame tiled = settledFrame();
    EXPECT_LT(differingBeyondAPixel(direct, tiled, W, H), W / 4);
}

TEST_F(TerrainTiles, TurnedTerrainIsDrawnDirectly) {
    terrain->object().setEulerZ(10);
    for (int i = 0; i < TerrainTileCache::SettleFrames + 2; ++i) EXPECT_FALSE(draw());
    EXPECT_EQ(rs->terrainTiles().tileCount(), 0u);
}

// Ground textured with two-coloured stripes, its repeat on screen near one tile (and half one),
// with the camera on both sides of the terrain's origin: every tile must show the
// stripes just where drawing the ground directly does.
class TexturedTerrainTiles : public TerrainTiles {
  protected:
    void SetUp() override {
        Content::setCurrent(&content);
        TerrainTiles::SetUp();
        terrain->fillPicture = "stripes";
    }
    void TearDown() override {
        rs.reset();
        Content::setCurrent(nullptr);
    }

    enginetest::ScratchContent folder{
        std::map<std::string, std::string>{{"art/stripes.json", R"({"size": [256, 256], "shapes": [
        {"type": "rect", "rect": [0, 0, 128, 256], "fill": "#c08040"},
        {"type": "rect", "rect": [128, 0, 128, 256], "fill": "#304070"}]})"}}};
    Content content{folder.root()};
};

TEST_F(TexturedTerrainTiles, LookLikeTheTerrainDrawnDirectlyForRepeatsNearATile) {
    const float ppu = H / (2 * camera->orthographicSize);
    for (float cameraX : {1.37f, -9.4f})
        // Each repeat differs from the one before, so its first frame is drawn directly.
        for (float repeatPx : {256.0f, 255.5f, 256.5f, 128.0f}) {
            SCOPED_TRACE(testing::Message() << repeatPx << " px, camera at " << cameraX);
            terrain->textureWidth = repeatPx / ppu;
            camera->object().setPosition({cameraX, 0.61f, -10});
            EXPECT_FALSE(draw());
            Frame direct = frame();
            Frame tiled = settledFrame();
            EXPECT_LT(differingBeyondAPixel(direct, tiled, W, H), W / 4);
        }
}

// Bands across a texture stretched over the ground's height, under a shade that changes with
// depth: painted as an opaque fill (whose rows are repeated where the texture row and the shade
// hold) the tile is the one painted pixel by pixel, blending the same texture over nothing.
TEST(TerrainTilePainter, AnOpaqueFillPaintsAsTheSameFillBlendedOverNothing) {
    Scene scene("Paint", nullptr);
    auto* t = scene.createObject("Track")->add<TerrainRenderer>();
    t->points = {{-20, 1}, {0, 1.6f}, {20, 0.8f}};
    t->bottom = -30;
    t->fillTop = {0.9f, 0.8f, 0.7f, 1};
    t->fillBottom = {0.3f, 0.2f, 0.1f, 1};
    t->textureWidth = 3;
    FillTexture bands;
    bands.width = 8;
    bands.height = 256;
    for (int y = 0; y < bands.height; ++y)
        for (int x = 0; x < bands.width; ++x)
            bands.pixels.push_back(y % 7 < 3 ? 0xFF304070u : 0xFFC08040u + Uint32(x));
    constexpr int Size = 256;
    std::vector<Uint32> opaque(Size * Size), blended(Size * Size);
    for (Vec2 corner : {Vec2{-3.1f, -2}, Vec2{0.4f, -9}}) {
        SCOPED_TRACE(corner.y);
        bands.opaque = true;
        TerrainTilePainter::paint(*t, &bands, corner, 36, Size, opaque.data());
        bands.opaque = false;
        TerrainTilePainter::paint(*t, &bands, corner, 36, Size, blended.data());
        int differingRows = 0;
        for (int y = 0; y < Size; ++y)
            differingRows += !std::equal(opaque.begin() + y * Size, opaque.begin() + (y + 1) * Size,
                                         blended.begin() + y * Size);
        EXPECT_EQ(differingRows, 0);
        EXPECT_EQ(opaque[std::size_t(Size) * Size - 1] >> 24, 255u) << "no ground at the foot";
    }
}

class SizedPictures : public enginetest::PictureStage {
  protected:
    // The picture copied 1:1 in `mod` (colour and alpha modulation) over a plain background.
    Frame blendedOnce(const Picture& p, SDL_Color mod) {
        SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
        SDL_RenderClear(renderer);
        SDL_Rect at{0, 0, p.textureWidth, p.textureHeight};
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(p.texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(p.texture, mod.a);
        SDL_RenderCopy(renderer, p.texture, nullptr, &at);
        SDL_SetTextureColorMod(p.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(p.texture, 255);
        return readFrame(renderer, target->w, target->h);
    }
    // Asks for the picture once per frame until it is there (larger ones are made on a worker
    // thread); nullptr after `frames` frames.
    const Picture* wantFor(const char* name, int width, int frames, bool mirrored = false) {
        for (int i = 0; i < frames; ++i) {
            if (const Picture* p = pictures->sized(name, width, false, mirrored)) return p;
            pictures->endFrame();
            pictures->waitForJobs();
        }
        return nullptr;
    }
};

// A picture drawn mirrored left to right (every other copy of a backdrop layer) is its own copy
// made mirrored: the software renderer would otherwise mirror all of it on every draw.
TEST_F(SizedPictures, AMirroredCopyIsThePictureMirroredPixelForPixel) {
    auto pixelsOf = [&](const Picture& p) {
        SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
        SDL_RenderClear(renderer);
        SDL_Rect at{0, 0, p.textureWidth, p.textureHeight};
        SDL_RenderCopy(renderer, p.texture, nullptr, &at);
        return readFrame(renderer, target->w, target->h);
    };
    for (auto [name, width] : {std::pair{"world/tree", 40}, std::pair{"world/cloud", 450}}) {
        SCOPED_TRACE(name);
        const Picture* plain = wantFor(name, width, 400);
        ASSERT_NE(plain, nullptr);
        Frame a = pixelsOf(*plain);
        const Picture* mirrored = wantFor(name, width, 400, true);
        ASSERT_NE(mirrored, nullptr);
        EXPECT_NE(mirrored->texture, plain->texture);
        ASSERT_EQ(mirrored->textureWidth, plain->textureWidth);
        Frame b = pixelsOf(*mirrored);
        int w = plain->textureWidth, mismatched = 0;
        for (int y = 0; y < plain->textureHeight; ++y)
            for (int x = 0; x < w; ++x)
                mismatched += a[std::size_t(y) * target->w + x] !=
                              b[std::size_t(y) * target->w + (w - 1 - x)];
        EXPECT_EQ(mismatched, 0);
    }
}

// A particle's tinted copy, blended as it is, comes out as the plain copy blended with the
// tint as colour and alpha modulation (to a level or two of rounding), for tints dark, light,
// see-through and opaque.
TEST_F(SizedPictures, ATintedCopyBlendsLikeThePlainCopyModulated) {
    const SDL_Color white{255, 255, 255, 255};
    for (SDL_Color tint : {SDL_Color{138, 106, 69, 224}, SDL_Color{255, 255, 255, 40},
                           SDL_Color{20, 200, 90, 255}, SDL_Color{181, 154, 120, 0}}) {
        SCOPED_TRACE(int(tint.r) * 1000 + tint.a);
        const Picture* plain = pictures->sized("world/smoke", 60);
        const Picture* tinted = pictures->tinted("world/smoke", 60, tint);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(tinted, nullptr);
        ASSERT_EQ(tinted->textureWidth, plain->textureWidth);
        // The two ways round to the nearest level differently.
        EXPECT_LE(worstChannel(blendedOnce(*tinted, white), blendedOnce(*plain, tint)), 2);
        pictures->endFrame();
    }
}

// A picture drawn in a steady tint settles on a copy with the tint in its pixels, which blended
// as it is looks like the plain copy modulated, and the plain copy is then freed; a small
// picture made at once and a larger one made on a worker thread alike.
TEST_F(SizedPictures, ASteadyTintIsBakedIntoItsCopyAndThePlainCopyGoes) {
    const SDL_Color tint{232, 170, 120, 204};
    for (auto [name, width] : {std::pair{"world/tree", 40}, std::pair{"world/cloud", 300}}) {
        SCOPED_TRACE(name);
        const Picture* plain = wantFor(name, width, 400);
        ASSERT_NE(plain, nullptr);
        Frame modulated = blendedOnce(*plain, tint);
        PictureLibrary::SizedCopy copy;
        for (int i = 0; i < 400 && !copy.baked; ++i) {
            copy = pictures->sized(name, width, tint);
            ASSERT_NE(copy.picture, nullptr) << "the plain copy stands in until then";
            pictures->endFrame();
            pictures->waitForJobs();
        }
        ASSERT_TRUE(copy.baked);
        EXPECT_LE(worstChannel(blendedOnce(*copy.picture, {255, 255, 255, 255}), modulated), 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(pictures->sized(name, width, tint).baked);
            pictures->endFrame();
        }
        EXPECT_FALSE(pictures->hasSized(name, width)) << "the plain copy was kept";
    }
}

// A turned copy hands the renderer only its visible part, and comes out as the whole copy
// turned by SDL, mirrored or not, whether SDL turns the part or the game's own copy does: a
// gauge's needle is a thin shape across a square of clear pixels.
TEST_F(SizedPictures, ATurnedCopyTurnsOnlyItsVisiblePartAndLooksTheSame) {
    const Picture* needle = wantFor("ui/gauge_needle", 184, 400);
    ASSERT_NE(needle, nullptr);
    const SDL_Rect& part = needle->visible;
    EXPECT_LT(part.w * part.h, needle->textureWidth * needle->textureHeight / 3);
    auto turned = [&](bool whole, double angle, SDL_RendererFlip flip) {
        SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
        SDL_RenderClear(renderer);
        SDL_FRect at{170.0f, 60.0f, float(needle->textureWidth), float(needle->textureHeight)};
        if (whole)
            SDL_RenderCopyExF(renderer, needle->texture, nullptr, &at, angle, nullptr, flip);
        else
            copyTurned(renderer, *needle, at, angle, flip);
        return readFrame(renderer, target->w, target->h);
    };
    for (bool ownCopy : {false, true})
        for (double angle : {17.0, -120.0, 200.5})
            for (SDL_RendererFlip flip : {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL}) {
                SCOPED_TRACE(std::string(ownCopy ? "own copy" : "SDL's") + " angle " +
                             std::to_string(angle) + " flip " + std::to_string(int(flip)));
                Frame whole = turned(true, angle, flip);
                if (ownCopy) setSoftwareFrame(renderer, [this] { return target; });
                Frame cut = turned(false, angle, flip);
                clearSoftwareFrame(renderer);
                EXPECT_EQ(differing(whole, cut), 0);
            }
}

// A tint that changes on every frame (a fade) is drawn from the plain copy modulated and makes
// no copies; one that moves in held steps keeps no more than the step in use.
TEST_F(SizedPictures, AChangingTintKeepsNoTrailOfCopies) {
    ASSERT_NE(wantFor("world/tree", 40, 400), nullptr);
    for (int i = 0; i < 60; ++i) {
        auto copy = pictures->sized("world/tree", 40, SDL_Color{255, 255, 255, Uint8(250 - 4 * i)});
        ASSERT_NE(copy.picture, nullptr);
        EXPECT_FALSE(copy.baked);
        pictures->endFrame();
    }
    EXPECT_EQ(pictures->sizedCount(), 1u);
    std::size_t most = 0;
    int baked = 0;
    for (int step = 0; step < 30; ++step)
        for (int frame = 0; frame < 8; ++frame) {
            SDL_Color tint{Uint8(255 - 5 * step), 200, 255, 255};
            baked += pictures->sized("world/tree", 40, tint).baked;
            most = std::max(most, pictures->sizedCount());
            pictures->endFrame();
        }
    EXPECT_GT(baked, 30 * 2) << "the held steps were baked";
    EXPECT_LE(most, 2u) << "copies of the tints left behind were kept";
}

// The same through a sprite: one mirrored left to right is drawn from the mirrored copy and
// comes out as the unmirrored sprite's mirror image.
// A cloud sprite in the middle of a small black screen, and the width its copy is made at.
struct CloudStage : enginetest::OffscreenScene {
    static constexpr int W = 320, H = 180;
    SpriteRenderer* sprite = nullptr;

    explicit CloudStage(const std::string& name) : OffscreenScene(W, H, name) {
        auto* cam = scene.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->setPosition({0, 0, -10});
        cam->add<Camera>()->backgroundColor = {0, 0, 0, 1};
        sprite = scene.createObject("Cloud")->add<SpriteRenderer>();
        sprite->picture = "world/cloud";
    }
    // The frame once every picture the sprite asked for is made.
    Frame settledFrame() {
        for (int i = 0; i < 400; ++i) {
            rs->drawFrame(scene);
            if (!rs->pictures().busy()) break;
            rs->pictures().waitForJobs();
        }
        rs->drawFrame(scene);
        return readFrame(rs->display().renderer(), W, H);
    }
    int copyWidth() {
        const Picture* info = PictureLibrary::describe("world/cloud");
        CameraView view = Camera::main(scene)->view(W, H);
        return info ? int(std::lround(info->worldSize().x * view.pixelsPerUnit)) : 0;
    }
};

TEST(MirroredSprite, IsDrawnFromItsMirroredCopyAsTheMirrorImage) {
    constexpr int W = CloudStage::W, H = CloudStage::H;
    CloudStage stage("mirrored-sprite");
    SpriteRenderer* sprite = stage.sprite;
    auto settled = [&](bool mirrored) {
        sprite->flipX = mirrored;
        return stage.settledFrame();
    };
    Frame plain = settled(false), mirrored = settled(true);
    int width = stage.copyWidth();
    ASSERT_GT(width, 0);
    EXPECT_TRUE(stage.rs->pictures().hasSized("world/cloud", width, false, true));
    int x0 = int(std::round(W * 0.5f - width * 0.5f)), shown = 0, mismatched = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int from = x >= x0 && x < x0 + width ? 2 * x0 + width - 1 - x : x;
            Uint32 p = mirrored[std::size_t(y) * W + x];
            shown += p != 0;
            mismatched += p != plain[std::size_t(y) * W + from];
        }
    EXPECT_GT(shown, 300);
    EXPECT_EQ(mismatched, 0);
}

// A sprite sized a hair off its picture's shape (a level's cloud at 14 x 6 on a 300 x 130
// picture) is drawn from the copy at its drawn width, in the picture's own shape, rather than
// scaled every frame; one sized far off its shape is still scaled to the size it asks for.
TEST(SizedSprite, ASlightlySqueezedSpriteIsDrawnFromItsCopyAndAStretchedOneIsScaled) {
    constexpr int W = CloudStage::W, H = CloudStage::H;
    auto drawn = [&](float squeeze) {
        CloudStage stage("squeezed-sprite");
        const Picture* info = PictureLibrary::describe("world/cloud");
        if (!info) return Frame{};
        // Tall enough (150 pixels) that 1.2 % of it is more than a pixel and a half.
        const float k =
            150 / (info->worldSize().y * Camera::main(stage.scene)->view(W, H).pixelsPerUnit);
        stage.sprite->size = {info->worldSize().x * k, info->worldSize().y * k * squeeze};
        return stage.settledFrame();
    };
    Frame own = drawn(1);
    EXPECT_EQ(differing(drawn(0.988f), own), 0);
    EXPECT_GT(differing(drawn(0.8f), own), 1000);
}

// A sprite in a steady tint, once drawn from its copy with the tint baked in, looks as it did
// drawn from the scaled picture modulated: the tint shows once, not twice or not at all.
TEST(TintedSprite, LooksTheSameFromItsBakedCopy) {
    constexpr int W = CloudStage::W, H = CloudStage::H;
    CloudStage stage("tinted-sprite");
    SpriteRenderer* sprite = stage.sprite;
    sprite->color = {1, 0.55f, 0.3f, 0.7f};
    // Mean red, green and blue over the frame.
    auto mean = [&] {
        Frame f = readFrame(stage.rs->display().renderer(), W, H);
        double sum[3] = {0, 0, 0};
        for (Uint32 p : f)
            for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 0xff;
        return std::vector<double>{sum[0] / f.size(), sum[1] / f.size(), sum[2] / f.size()};
    };
    stage.rs->drawFrame(stage.scene);
    auto scaled = mean();
    ASSERT_GT(scaled[0], 1.0) << "nothing drawn";
    int width = stage.copyWidth();
    bool baked = false;
    for (int i = 0; i < 400 && !baked; ++i) {
        stage.rs->drawFrame(stage.scene);
        baked = stage.rs->pictures().sized("world/cloud", width, toSdl(sprite->color)).baked;
        stage.rs->pictures().waitForJobs();
    }
    ASSERT_TRUE(baked);
    stage.rs->drawFrame(stage.scene);
    auto fromBaked = mean();
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(fromBaked[c], scaled[c], 0.08 * scaled[c]) << c;
}

// While a zoom changes a landscape's drawn size, its copy at a nearby size stands in, scaled; a
// much smaller one would look coarse, so then the picture's own step is made as before.
TEST_F(SizedPictures, OnlyACopyNearTheDrawnSizeStandsInForALandscape) {
    const float scale = 1.5f;  // 3,072 pixels wide
    const Picture* near = wantFor("world/hills_near", 2900, 400);
    ASSERT_NE(near, nullptr);
    const Picture* standIn = pictures->get("world/hills_near", scale, true);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->texture, near->texture);
    EXPECT_FALSE(pictures->hasStep("world/hills_near", scale)) << "the large step was made";

    pictures = std::make_unique<PictureLibrary>(renderer);
    const Picture* small = wantFor("world/hills_near", 1000, 400);
    ASSERT_NE(small, nullptr);
    standIn = pictures->get("world/hills_near", scale, true);
    ASSERT_NE(standIn, nullptr);
    EXPECT_NE(standIn->texture, small->texture);
    for (int i = 0; i < 400 && !pictures->hasStep("world/hills_near", scale); ++i) {
        pictures->get("world/hills_near", scale, true);
        pictures->waitForJobs();
    }
    EXPECT_TRUE(pictures->hasStep("world/hills_near", scale));
}

TEST_F(SizedPictures, ANewWidthIsRasterisedAnewButNotWhileItKeepsChanging) {
    // Small pictures come at once, at exactly the width asked for.
    const Picture* coin40 = pictures->sized("world/coin", 40);
    ASSERT_NE(coin40, nullptr);
    EXPECT_EQ(coin40->textureWidth, 40);
    const Picture* coin41 = pictures->sized("world/coin", 41);
    ASSERT_NE(coin41, nullptr);
    EXPECT_EQ(coin41->textureWidth, 41);
    EXPECT_NE(coin41->texture, pictures->sized("world/coin", 40)->texture);
    // A larger one is not there in the first frames, then is, and again for a new width.
    EXPECT_EQ(pictures->sized("world/tree", 300), nullptr);
    for (int width : {300, 310}) {
        const Picture* tree = wantFor("world/tree", width, 400);
        ASSERT_NE(tree, nullptr) << width;
        EXPECT_EQ(tree->textureWidth, width);
    }
    // A width that changes every frame (a zoom) is never made.
    for (int i = 0; i < 4 * PictureLibrary::SettleFrames; ++i) {
        EXPECT_EQ(pictures->sized("world/tree", 320 + i), nullptr);
        pictures->endFrame();
    }
    // Copies no one draws are let go.
    std::size_t held = pictures->sizedCount();
    for (int i = 0; i <= PictureLibrary::KeepFrames; ++i) pictures->endFrame();
    EXPECT_LT(pictures->sizedCount(), held);
    EXPECT_EQ(pictures->sizedCount(), 0u);
}

// A picture at its step is kept while draws ask for it and freed once none has for a while, like
// the copies at a drawn size: a UI picture or sprite needs it only until its exact-size copy is
// made.
TEST_F(SizedPictures, AStepNoDrawAsksForIsFreedAndOneInUseIsKept) {
    ASSERT_NE(pictures->get("world/coin", 1), nullptr);
    ASSERT_NE(pictures->get("world/tree", 0.5f), nullptr);
    EXPECT_EQ(pictures->stepCount(), 2u);
    for (int i = 0; i <= PictureLibrary::KeepFrames; ++i) {
        ASSERT_NE(pictures->get("world/tree", 0.5f), nullptr);
        pictures->endFrame();
    }
    EXPECT_FALSE(pictures->hasStep("world/coin", 1)) << "a step no one drew was kept";
    EXPECT_TRUE(pictures->hasStep("world/tree", 0.5f)) << "a step drawn every frame was freed";
    // Asked for again, it is made again, and then kept: it is wanted now and then.
    const Picture* coin = pictures->get("world/coin", 1);
    ASSERT_NE(coin, nullptr);
    EXPECT_GT(coin->textureWidth, 0);
    for (int i = 0; i <= 2 * PictureLibrary::KeepFrames; ++i) pictures->endFrame();
    EXPECT_TRUE(pictures->hasStep("world/coin", 1)) << "a step wanted again was freed again";
    EXPECT_FALSE(pictures->hasStep("world/tree", 0.5f));
}

TEST_F(SizedPictures, ALandscapeSizedPictureStandsInCoarserUntilItsWorkerIsDone) {
    const Picture* info = PictureLibrary::describe("world/mountains_far");
    ASSERT_NE(info, nullptr);
    float step = 2;
    ASSERT_GT(info->designSize.x * step * info->designSize.y * step, PictureLibrary::StandInArea);
    EXPECT_FALSE(pictures->hasStep("world/mountains_far", step));
    // At once: a coarser copy, cheap enough to make on the frame.
    const Picture* first = pictures->get("world/mountains_far", step, true);
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->textureWidth, info->designSize.x * step);
    EXPECT_LE(double(first->textureWidth) * first->textureHeight, PictureLibrary::StandInArea);
    // Then the picture at its step, made meanwhile on a worker thread.
    const Picture* full = first;
    // Bounded generously: a sanitised build on a loaded machine takes seconds over it.
    for (int i = 0; i < 6000 && full->textureWidth < info->designSize.x * step; ++i) {
        pictures->waitForJobs();
        full = pictures->get("world/mountains_far", step, true);
    }
    EXPECT_NEAR(full->textureWidth, info->designSize.x * step, 2);
    EXPECT_FALSE(pictures->busy());
    EXPECT_EQ(pictures->get("world/mountains_far", step, true), full);
    EXPECT_TRUE(pictures->hasStep("world/mountains_far", step));
}

TEST_F(SizedPictures, ABackdropDrawnInPartsLooksLikeTheWholePicture) {
    const Picture* hills = wantFor("world/hills_near", 1400, 400);
    ASSERT_NE(hills, nullptr);
    EXPECT_FALSE(hills->solidParts.empty());
    EXPECT_FALSE(hills->blendedParts.empty());
    auto drawOverGround = [&](bool inParts) {
        SDL_SetRenderDrawColor(renderer, 200, 40, 90, 255);
        SDL_RenderClear(renderer);
        if (inParts) {
            drawPictureParts(renderer, *hills, 13, 7);
        } else {
            SDL_SetTextureBlendMode(hills->texture, SDL_BLENDMODE_BLEND);
            SDL_Rect dst{13, 7, hills->textureWidth, hills->textureHeight};
            SDL_RenderCopy(renderer, hills->texture, nullptr, &dst);
        }
        return readFrame(renderer, target->w, target->h);
    };
    Frame whole = drawOverGround(false);
    EXPECT_EQ(differing(whole, drawOverGround(true)), 0);
}

class Backdrop : public ::testing::Test {
  protected:
    static constexpr int W = 640, H = 360;

    void SetUp() override {
        Content::setCurrent(&content);
        GraphicsOptions options;
        options.headless = true;
        options.width = W;
        options.height = H;
        options.screenshotPath = ::testing::TempDir() + "/backdrop.png";
        rs = std::make_unique<RenderSystem>(options, nullptr);
        ASSERT_NE(rs->display().renderer(), nullptr);
        auto* cam = scene.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->setPosition({0, 0, -10});
        cam->add<Camera>()->backgroundGradient =
            Gradient({0, 1}, {{0.2f, 0.5f, 0.9f, 1}, {0.9f, 0.95f, 1, 1}});
        hills = scene.createObject("Hills");
        hills->setPosition({0.3f, -1.2f, 0});
        auto* sprite = hills->add<SpriteRenderer>();
        sprite->picture = "world/hills_near";
        sprite->size = {12, 2.4f};
        sprite->sortingLayer = "Backdrop";
    }
    void TearDown() override {
        rs.reset();
        Content::setCurrent(nullptr);
    }
    bool draw() {
        rs->drawFrame(scene);
        return rs->backdrops().drewFromCache();
    }
    Frame frame() { return readFrame(rs->display().renderer(), W, H); }
    // Draws until the hills are rasterised at their size and the backdrop is cached. A picture the
    // worker hands over during a draw changes the next one, so that draw must start and end idle.
    Frame settledFrame() {
        for (int i = 0; i < 400; ++i) {
            bool idleBefore = !rs->pictures().busy();
            bool cached = draw();
            if (idleBefore && cached && !rs->pictures().busy()) break;
            rs->pictures().waitForJobs();
        }
        EXPECT_TRUE(draw());
        return frame();
    }
    // Solid ground with a gently rolling surface across the view, low on the screen.
    TerrainRenderer* wavyGround() {
        auto* ground = scene.createObject("Track")->add<TerrainRenderer>();
        ground->fillTop = ground->fillBottom = {0.45f, 0.3f, 0.2f, 1};
        for (int i = 0; i <= 60; ++i)
            ground->points.push_back({-30.0f + i, -2 + 0.3f * std::sin(0.5f * i)});
        return ground;
    }
    // The screen row from which `ground` covers everything below.
    int coveredFrom(const TerrainRenderer& ground) {
        RenderContext ctx;
        ctx.pictures = &rs->pictures();
        ctx.view = Camera::main(scene)->view(W, H);
        return ground.coversFrom(ctx);
    }

    Content content{Content::defaultRoot()};
    Scene scene{"Backdrop", nullptr};
    std::unique_ptr<RenderSystem> rs;
    SceneObject* hills = nullptr;
};

TEST_F(Backdrop, TheCachedBackdropLooksLikeTheBackdropAndAMoveIsDrawnAtOnce) {
    Frame cached = settledFrame();
    for (Vec3 to : {Vec3{1.5f, -1.2f, 0}, Vec3{1.5f, -0.2f, 0}}) {
        SCOPED_TRACE(to.x + to.y);
        hills->setPosition(to);
        EXPECT_FALSE(draw());
        Frame moved = frame();
        EXPECT_GT(differing(cached, moved), W * H / 100);  // not the old copy
        cached = settledFrame();
        EXPECT_EQ(differing(moved, cached), 0);
    }
    // A wobble far below a pixel keeps the copy.
    hills->setPosition(hills->position() + Vec3{0.0005f, 0, 0});
    EXPECT_TRUE(draw());
}

// A backdrop that keeps moving (parallax in play) lets go of the cache's screen of pixels, and
// one that holds still again is cached again and looks the same.
TEST_F(Backdrop, AMovingBackdropFreesTheCacheAndOneHeldStillIsCachedAgain) {
    Frame cached = settledFrame();
    ASSERT_TRUE(rs->backdrops().holdsTexture());
    for (int i = 0; i < BackdropCache::DropFrames; ++i) {
        hills->setPosition(hills->position() + Vec3{0.05f, 0, 0});
        EXPECT_FALSE(draw());
    }
    EXPECT_FALSE(rs->backdrops().holdsTexture());
    hills->setPosition({0.3f, -1.2f, 0});
    EXPECT_EQ(differing(settledFrame(), cached), 0);
    EXPECT_TRUE(rs->backdrops().holdsTexture());
}

// A backdrop in parallax is drawn every frame from its copies at the drawn size; the picture at
// its step, drawn while those were made, then goes (asking whether it is there kept it), and the
// hills look the same without it.
TEST_F(Backdrop, ABackdropInParallaxLetsTheStepGoOnceItsCopyIsThere) {
    // Drawn at the picture's own proportions, so its copy at the drawn width fits.
    const Picture* info = PictureLibrary::describe("world/hills_near");
    ASSERT_NE(info, nullptr);
    hills->get<SpriteRenderer>()->size = {12, 12 * info->designSize.y / info->designSize.x};
    const Vec3 start = hills->position();
    auto drawMoved = [&](int i) {
        hills->setPosition(start + Vec3{0.01f * float(i % 2 + 1), 0, 0});
        draw();
    };
    const int width = 432;  // the hills' 12 units on this screen
    for (int i = 0; i < 400 && !rs->pictures().hasSized("world/hills_near", width); ++i) {
        drawMoved(i);
        rs->pictures().waitForJobs();
    }
    ASSERT_TRUE(rs->pictures().hasSized("world/hills_near", width));
    ASSERT_GT(rs->pictures().stepCount(), 0u) << "nothing stood in while the copy was made";
    hills->setPosition(start);
    EXPECT_FALSE(draw());
    Frame before = frame();
    for (int i = 0; i <= PictureLibrary::KeepFrames; ++i) drawMoved(i);
    EXPECT_EQ(rs->pictures().stepCount(), 0u);
    hills->setPosition(start);
    EXPECT_FALSE(draw());
    EXPECT_EQ(differing(frame(), before), 0);
}

TEST_F(Backdrop, ABackdropWithParticlesIsDrawnEveryFrame) {
    auto* snow = scene.createObject("Snow")->add<ParticleEffect>();
    snow->sortingLayer = "Backdrop";
    for (int i = 0; i < BackdropCache::SettleFrames + 2; ++i) EXPECT_FALSE(draw());
}

// Solid ground in front hides the backdrop's lower rows, which are then not copied: the frame
// must still equal the one drawn directly, with no row left to whatever was there before.
TEST_F(Backdrop, RowsUnderSolidGroundAreNotCopiedAndLeaveNoHole) {
    TerrainRenderer* ground = wavyGround();
    Frame cached = settledFrame();
    int covered = coveredFrom(*ground);
    EXPECT_GT(covered, H / 2);
    EXPECT_LT(covered, H);
    SDL_Renderer* r = rs->display().renderer();
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    SDL_RenderClear(r);
    EXPECT_TRUE(draw());
    EXPECT_EQ(differing(cached, frame()), 0) << "a row was left unpainted";
    hills->setPosition({1.5f, -1.2f, 0});
    EXPECT_FALSE(draw());
    Frame direct = frame();
    // Drawn onto the screen only the rows above the ground are drawn: a scaled picture cut there
    // samples its rows a little differently, up to a pixel apart.
    Frame cachedAgain = settledFrame();
    EXPECT_LT(differingBeyondAPixel(cachedAgain, direct, W, H, 24), W * H / 2000);
    EXPECT_LT(differing(direct, cachedAgain), W * H / 20);
}

// Where the backdrop changes every frame (layers in parallax) it is drawn straight onto the
// screen, and then only above the ground that hides the rest: the rows below are not drawn at
// all, and still none is left unpainted.
// The cache holds only the rows above solid ground (and a few more): ground that sinks to show
// more of the backdrop has it drawn again, with no row left unpainted, and cached taller.
TEST_F(Backdrop, TheCacheHoldsOnlyTheRowsAboveTheGround) {
    auto* ground = scene.createObject("Track")->add<TerrainRenderer>();
    ground->fillTop = ground->fillBottom = {0.45f, 0.3f, 0.2f, 1};
    for (int i = 0; i <= 60; ++i) ground->points.push_back({-30.0f + i, -3.5f});
    RenderContext ctx;
    ctx.pictures = &rs->pictures();
    ctx.view = Camera::main(scene)->view(W, H);
    auto magenta = [&] {
        SDL_Renderer* r = rs->display().renderer();
        SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
        SDL_RenderClear(r);
    };
    auto unpainted = [&](const Frame& f) {
        return int(std::count(f.begin(), f.end(), Uint32(0xFF00FF)));
    };
    settledFrame();
    int covered = ground->coversFrom(ctx);
    ASSERT_LT(covered, H * 9 / 10);
    EXPECT_GE(rs->backdrops().rows(), covered);
    EXPECT_LE(rs->backdrops().rows(), covered + BackdropCache::SlackRows);
    ground->object().setPosition({0, -1.5f, 0});
    int sunk = ground->coversFrom(ctx);
    ASSERT_GT(sunk, rs->backdrops().rows());
    magenta();
    EXPECT_FALSE(draw()) << "copied from a cache short of the rows now shown";
    Frame direct = frame();
    EXPECT_EQ(unpainted(direct), 0);
    magenta();
    Frame cached = settledFrame();
    EXPECT_GE(rs->backdrops().rows(), sunk);
    EXPECT_EQ(unpainted(cached), 0);
    EXPECT_LT(differingBeyondAPixel(cached, direct, W, H, 24), W * H / 2000);
}

TEST_F(Backdrop, ABackdropDrawnEveryFrameIsDrawnOnlyAboveSolidGround) {
    using enginetest::ClipProbe;
    auto* probe = scene.createObject("Probe")->add<ClipProbe>();
    probe->sortingLayer = "Backdrop";
    scene.createObject("Snow")->add<ParticleEffect>()->sortingLayer = "Backdrop";
    TerrainRenderer* ground = wavyGround();
    int covered = coveredFrom(*ground);
    ASSERT_GT(covered, H / 2);
    ASSERT_LT(covered, H);
    SDL_Renderer* r = rs->display().renderer();
    for (int i = 0; i < BackdropCache::SettleFrames + 2; ++i) {
        SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
        SDL_RenderClear(r);
        EXPECT_FALSE(draw());
        EXPECT_TRUE(probe->clipped);
        EXPECT_EQ(probe->seen.y, 0);
        EXPECT_EQ(probe->seen.h, covered);
        EXPECT_EQ(probe->seen.w, W);
        Frame f = frame();
        EXPECT_EQ(std::count(f.begin(), f.end(), 0xFF00FFu), 0) << "a row was left unpainted";
    }
    EXPECT_FALSE(SDL_RenderIsClipEnabled(r)) << "the clip outlived the backdrop";
}

TEST(GroundCover, OnlyOpaqueGroundAcrossTheWholeScreenHidesRows) {
    struct Case {
        const char* name;
        float alpha, left, right, bottom, turn;
        bool covers;
    };
    const Case cases[] = {
        {"SolidAcross", 1, -30, 30, -10, 0, true},
        {"SeeThroughFill", 0.8f, -30, 30, -10, 0, false},
        {"EndsOnScreen", 1, -30, 2, -10, 0, false},
        {"StartsOnScreen", 1, -2, 30, -10, 0, false},
        {"BottomAboveTheScreensFoot", 1, -30, 30, -2.5f, 0, false},
        {"Turned", 1, -30, 30, -10, 5, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scene scene("Cover", nullptr);
        auto* o = scene.createObject("Track");
        o->setEulerZ(k.turn);
        auto* t = o->add<TerrainRenderer>();
        t->fillTop = t->fillBottom = {0.4f, 0.3f, 0.2f, k.alpha};
        t->bottom = k.bottom;
        t->points = {{k.left, -1}, {0, -1.5f}, {k.right, -1}};
        RenderContext ctx;
        ctx.view = CameraView::make({0, 0}, 5, 640, 360);  // 36 pixels a unit
        int row = t->coversFrom(ctx);
        if (k.covers)
            EXPECT_EQ(row, int(std::ceil(ctx.view.worldToScreen({0, -1.5f}).y)) + 1);
        else
            EXPECT_EQ(row, 360);
    }
}

// Each strip of the screen is hidden from just under the ground's lowest point over it, and
// not at all where any of it lies over a hole or past the ground's end.
TEST(GroundCover, EachStripIsHiddenFromJustUnderTheGroundAboveIt) {
    struct Case {
        const char* name;
        std::vector<std::vector<Vec2>> grounds;
    };
    const Case cases[] = {
        {"Slope", {{{-10, 3}, {10, -4.5f}}}},
        {"Bumps", {{{-10, -1}, {-3, -2.2f}, {-2.9f, -1}, {1, -1.4f}, {1.1f, -4}, {10, -2}}}},
        {"Hole", {{{-10, -2}, {-1.3f, -3}}, {{1.6f, -2.5f}, {10, -1}}}},
        {"EndsOnTheScreen", {{{-10, -2}, {4.4f, -3}}}},
    };
    constexpr int W = 640, H = 360, Strip = 16;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Scene scene("Cover", nullptr);
        std::vector<TerrainRenderer*> grounds;
        for (const auto& points : k.grounds) {
            auto* t = scene.createObject("Track")->add<TerrainRenderer>();
            t->fillTop = t->fillBottom = {0.4f, 0.3f, 0.2f, 1};
            t->points = points;
            grounds.push_back(t);
        }
        RenderContext ctx;
        ctx.view = CameraView::make({0.013f, 0.021f}, 5, W, H);  // 36 pixels a unit
        ScreenCover cover;
        cover.reset(W, H);
        for (TerrainRenderer* t : grounds) t->coverScreen(ctx, cover, Strip);
        for (int x = 0; x < W; x += Strip) {
            SCOPED_TRACE(x);
            // The surface's lowest row over the strip and a pixel either side (the ground's tiles
            // land on whole pixels), from the ground under all of that.
            float lowest = -1;
            bool under = false;
            for (TerrainRenderer* t : grounds) {
                float left = ctx.view.screenToWorld({float(x - 1), 0}).x;
                float right = ctx.view.screenToWorld({float(x + Strip + 1), 0}).x;
                if (t->points.front().x > left || t->points.back().x < right) continue;
                under = true;
                for (float at = left; at <= right; at += 0.01f) {
                    auto next = std::lower_bound(t->points.begin(), t->points.end(), at,
                                                 [](Vec2 p, float v) { return p.x < v; });
                    Vec2 b = *next, a = *(next - (next != t->points.begin()));
                    float y = b.x > a.x ? a.y + (b.y - a.y) * (at - a.x) / (b.x - a.x) : b.y;
                    lowest = std::max(lowest, ctx.view.worldToScreen({at, y}).y);
                }
            }
            int row = cover.hiddenFrom(x, x + Strip);
            if (!under) {
                EXPECT_EQ(row, H);
                continue;
            }
            EXPECT_GE(float(row), lowest + 1);
            EXPECT_LE(float(row), lowest + 5);
        }
    }
}

}  // namespace
