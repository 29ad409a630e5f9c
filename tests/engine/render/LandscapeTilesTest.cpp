// Landscape-wide backdrop layers kept as columns of tiles made for what the screen shows, and
// the sky and farther layers left undrawn where nearer layers hide them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "engine/ClipProbe.hpp"
#include "engine/FrameCompare.hpp"
#include "engine/PictureStage.hpp"
#include "render/Camera.hpp"
#include "render/ColorUtil.hpp"
#include "render/PictureRasterizer.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderSystem.hpp"
#include "render/ScreenCover.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"
#include "render/caches/BackdropCache.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "render/caches/PictureTiles.hpp"
#include "render/software/SoftwareCopy.hpp"

using namespace engine;
using enginetest::differing;
using enginetest::Frame;
using enginetest::readFrame;

namespace {

TEST(PictureRasterizer, ColumnsMadeApartAreThoseOfTheWholePicture) {
    // Polygons and circles crossing the cuts, a gradient, and a last column narrower than the
    // rest.
    struct Case {
        const char* picture;
        float scale;
        int left, width;
    };
    const Case cases[] = {{"world/mountains_far", 0.6f, 0, 256},
                          {"world/mountains_far", 0.6f, 256, 256},
                          {"world/mountains_far", 0.6f, 1024, 256},  // 1,229 wide: the last 205
                          {"world/hills_near", 0.45f, 300, 97},
                          {"world/hills_near", 0.45f, 900, -1}};
    Content content{Content::defaultRoot()};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.picture) + " from " + std::to_string(k.left));
        const nlohmann::json& doc = content.json(std::string("art/") + k.picture + ".json");
        SDL_Surface* whole = PictureRasterizer::rasterize(doc, k.scale, k.picture);
        SDL_Surface* part =
            PictureRasterizer::rasterizeColumns(doc, k.scale, k.picture, k.left, k.width);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(part, nullptr);
        int expectedWidth =
            k.width < 0 || k.left + k.width > whole->w ? whole->w - k.left : k.width;
        EXPECT_EQ(part->w, expectedWidth);
        ASSERT_EQ(part->h, whole->h);
        int mismatched = 0;
        for (int y = 0; y < part->h; ++y)
            mismatched +=
                std::memcmp(static_cast<Uint8*>(part->pixels) + y * part->pitch,
                            static_cast<Uint8*>(whole->pixels) + y * whole->pitch + k.left * 4,
                            std::size_t(part->w) * 4) != 0;
        EXPECT_EQ(mismatched, 0) << "rows differing";
        SDL_FreeSurface(whole);
        SDL_FreeSurface(part);
    }
}

TEST(ScreenCover, RowsAreHiddenOnlyWhereOpaquePaintReachesWhatIsHiddenBelow) {
    struct Case {
        const char* name;
        int x0, x1, top, bottom;
        int across;    // first row hidden in every column
        int leftHalf;  // in columns [0, 50)
    };
    // A screen 100 wide, 80 high, hidden from row 60 by the ground.
    const Case cases[] = {
        {"AcrossDownToTheGround", 0, 100, 30, 60, 30, 30},
        {"AcrossPastTheScreensFoot", -20, 140, 30, 90, 30, 30},
        {"LeftHalfOnly", 0, 50, 30, 70, 60, 30},
        {"AGapAboveTheGround", 0, 100, 30, 55, 60, 60},
        {"Empty", 0, 100, 40, 40, 60, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScreenCover cover;
        cover.reset(100, 60);
        cover.add(k.x0, k.x1, k.top, k.bottom);
        EXPECT_EQ(cover.hiddenFrom(), k.across);
        EXPECT_EQ(cover.hiddenFrom(0, 50), k.leftHalf);
    }
    // Layers stack from the nearest back: a farther one reaching down to a nearer one's top
    // joins it.
    ScreenCover cover;
    cover.reset(100, 80);
    cover.add(0, 100, 50, 80);
    cover.add(0, 100, 20, 50);
    EXPECT_EQ(cover.hiddenFrom(), 20);
}

class Tiles : public enginetest::PictureStage {
  protected:
    static constexpr int W = 600, H = 400;
    // Asks for the tile every frame until its worker is done.
    const PictureTiles::Tile* made(const PictureTiles::Key& key) {
        for (int i = 0; i < 400; ++i) {
            if (const PictureTiles::Tile* t = pictures->tiles().tile(key)) return t;
            pictures->endFrame();
            pictures->waitForJobs();
        }
        return nullptr;
    }
    static int keptPixels(const PictureTiles::Tile& t) {
        int n = 0;
        for (SDL_Texture* texture : {t.texture, t.ends}) {
            int w = 0, h = 0;
            if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            n += w * h;
        }
        return n;
    }
    void sideBySide(const char* name);
};

// Put side by side, the tiles of a landscape are the whole picture pixel for pixel, plain and
// mirrored (tile 0 of a mirrored one is at its left as shown), including the narrower last one:
// mountains whose strips start at different rows, and stalactites hanging to different depths,
// whose strips keep their rows past the tile's shared ones apart.
TEST_F(Tiles, SideBySideTheyAreTheWholePicturePlainAndMirrored) {
    for (const char* name : {"world/mountains_far", "world/stalactites"}) {
        SCOPED_TRACE(name);
        sideBySide(name);
    }
}

void Tiles::sideBySide(const char* name) {
    const int width = 1300;  // five tiles of 256 and one of 20
    SDL_Surface* whole =
        PictureRasterizer::rasterize(content.json(std::string("art/") + name + ".json"),
                                     width / PictureLibrary::describe(name)->designSize.x, name);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->w, width);
    ASSERT_EQ(PictureTiles::columns(width), 6);
    const int h = whole->h;
    SDL_Texture* wholeTexture = pictures->upload(whole);
    ASSERT_NE(wholeTexture, nullptr);
    for (bool mirrored : {false, true})
        for (int shift : {0, 550, width - W}) {
            SCOPED_TRACE(std::to_string(mirrored) + " at " + std::to_string(shift));
            auto backdrop = [&] {
                SDL_SetRenderDrawColor(renderer, 40, 90, 200, 255);
                SDL_RenderClear(renderer);
            };
            backdrop();
            SDL_SetTextureBlendMode(wholeTexture, SDL_BLENDMODE_BLEND);
            SDL_Rect at{-shift, 10, width, h};
            SDL_RenderCopyEx(renderer, wholeTexture, nullptr, &at, 0, nullptr,
                             mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            Frame expected = readFrame(renderer, W, H);
            backdrop();
            int kept = 0, rows = 0;
            for (int c = 0; c < PictureTiles::columns(width); ++c) {
                const PictureTiles::Tile* t = made({name, width, mirrored, c});
                ASSERT_NE(t, nullptr) << c;
                EXPECT_EQ(t->width, c == 5 ? 20 : 256);
                EXPECT_EQ(t->height, h);
                PictureTiles::copy(renderer, *t, c * PictureTiles::TileWidth - shift, 10);
                kept += keptPixels(*t);
                for (const PictureTiles::Strip& s : t->strips) rows = std::max(rows, s.end);
            }
            // The stalactites' tiles keep less than the full width down to the longest one.
            if (std::string(name) == "world/stalactites") {
                EXPECT_LT(kept, 0.8 * width * rows);
            }
            EXPECT_EQ(differing(expected, readFrame(renderer, W, H)), 0);
        }
    SDL_DestroyTexture(wholeTexture);
}

// A tinted layer's tiles carry the tint in their pixels: side by side, copied plainly, they give
// the frame the whole picture's copy with the tint baked in gives (how such a layer was drawn
// before it was tiled), to the bit, plain and mirrored.
TEST_F(Tiles, TintedOnesAreTheWholeTintedCopy) {
    struct Case {
        const char* picture;
        SDL_Color tint;
    };
    // Tints of the worlds' layers, and a half-clear one (not drawn tiled, but the tiles bake it
    // the same way).
    const Case cases[] = {{"world/mountains_far", {0x6a, 0x5f, 0x84, 255}},
                          {"world/hills_plain", {0xf5, 0xc9, 0x8a, 255}},
                          {"world/hills_near", {0xd8, 0xe8, 0xfb, 128}}};
    const int width = 1300;
    for (const Case& k : cases)
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(std::string(k.picture) + (mirrored ? " mirrored" : ""));
            PictureLibrary::SizedCopy whole;
            for (int i = 0; i < 400 && !whole.baked; ++i) {
                whole = pictures->sized(k.picture, width, k.tint, false, mirrored);
                pictures->endFrame();
                pictures->waitForJobs();
            }
            ASSERT_TRUE(whole.baked);
            auto backdrop = [&] {
                SDL_SetRenderDrawColor(renderer, 40, 90, 200, 255);
                SDL_RenderClear(renderer);
            };
            const int shift = 400;
            backdrop();
            SDL_Texture* texture = whole.picture->texture;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_Rect at{-shift, 10, whole.picture->textureWidth, whole.picture->textureHeight};
            renderCopy(renderer, texture, nullptr, &at);
            Frame expected = readFrame(renderer, W, H);
            backdrop();
            for (int c = 0; c < PictureTiles::columns(width); ++c) {
                const PictureTiles::Tile* t =
                    made({k.picture, width, mirrored, c, packRgba(k.tint)});
                ASSERT_NE(t, nullptr) << c;
                EXPECT_EQ(t->height, at.h);
                PictureTiles::copy(renderer, *t, c * PictureTiles::TileWidth - shift, 10);
            }
            EXPECT_EQ(differing(expected, readFrame(renderer, W, H)), 0);
        }
}

TEST_F(Tiles, OnesNoDrawAsksForAreFreedAndAnOpaqueFootIsKnown) {
    const PictureTiles::Key key{"world/hills_near", 2000, true, 3};
    const PictureTiles::Tile* t = made(key);
    ASSERT_NE(t, nullptr);
    // Every strip of the hills is opaque down to the picture's foot (but for its anti-aliased
    // last row), under see-through tops.
    ASSERT_EQ(t->strips.size(), std::size_t(PictureTiles::StripsPerTile));
    for (const PictureTiles::Strip& s : t->strips) {
        EXPECT_GT(s.solidFrom, s.top);
        EXPECT_LT(s.solidFrom, s.solidTo - t->height / 4);
        EXPECT_GE(s.solidTo, t->height - 1);
        EXPECT_EQ(s.end, t->height);
    }
    EXPECT_EQ(pictures->tiles().count(), 1u);
    // Asked for without being made (a cached drawing shows it): kept.
    for (int i = 0; i <= 2 * PictureTiles::KeepFrames; ++i) {
        EXPECT_NE(pictures->tiles().kept(key), nullptr);
        pictures->endFrame();
    }
    for (int i = 0; i <= PictureTiles::KeepFrames; ++i) pictures->endFrame();
    EXPECT_EQ(pictures->tiles().count(), 0u);
    EXPECT_EQ(pictures->tiles().kept(key), nullptr);
    EXPECT_FALSE(pictures->busy());
}

// A backdrop of far mountains and nearer hills, each a picture and its mirrored neighbour, as the
// levels have them, over a gradient sky and, with `ground`, solid ground. `layer` is the sorting
// layer of the mountains and hills: in "Default" they are drawn like any sprite, everything in
// full, with no ground.
struct Landscape {
    static constexpr int W = 640, H = 360;
    Content content{Content::defaultRoot()};
    Scene scene{"Landscape", nullptr};
    std::unique_ptr<RenderSystem> rs;
    SceneObject* cam = nullptr;
    Camera* camera = nullptr;
    TerrainRenderer* track = nullptr;

    Landscape(const std::string& layer, bool ground) {
        Content::setCurrent(&content);
        GraphicsOptions options;
        options.headless = true;
        options.width = W;
        options.height = H;
        options.screenshotPath = ::testing::TempDir() + "/landscape-" + layer + ".png";
        rs = std::make_unique<RenderSystem>(options, nullptr);
        EXPECT_NE(rs->display().renderer(), nullptr);
        cam = scene.createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->setPosition({9.3f, 0, -10});
        camera = cam->add<Camera>();
        camera->backgroundGradient = Gradient({0, 1}, {{0.2f, 0.5f, 0.9f, 1}, {0.9f, 0.95f, 1, 1}});
        // 36 pixels a unit: the mountains are 1,080 x 270 pixels, the hills 1,296 x 266.
        addPair("world/mountains_far", {30, 7.5f}, 0.4f, layer, 0);
        addPair("world/hills_near", {36, 7.38f}, -2.6f, layer, 1);
        if (!ground) return;
        std::vector<Vec2> rolling;
        for (int i = 0; i <= 60; ++i)
            rolling.push_back({-20.0f + i, -3.6f + 0.2f * std::sin(0.7f * i)});
        track = addGround(rolling, layer);
    }
    // Solid ground; in the reference (`layer` "Default") drawn over its sprites too, where it
    // hides nothing before it is drawn.
    TerrainRenderer* addGround(std::vector<Vec2> points, const std::string& layer) {
        auto* ground = scene.createObject("Track")->add<TerrainRenderer>();
        ground->sortingLayer = layer == "Backdrop" ? "Terrain" : "Foreground";
        ground->fillTop = ground->fillBottom = {0.45f, 0.3f, 0.2f, 1};
        ground->points = std::move(points);
        return ground;
    }
    ~Landscape() {
        rs.reset();
        Content::setCurrent(nullptr);
    }
    void addPair(const char* picture, Vec2 size, float y, const std::string& layer, int order) {
        for (int i : {0, 1}) {
            auto* o = scene.createObject(std::string(picture) + std::to_string(i));
            o->setPosition({i * (size.x - 0.03f), y, 0});
            auto* s = o->add<SpriteRenderer>();
            s->picture = picture;
            s->size = size;
            s->flipX = i == 1;
            s->sortingLayer = layer;
            s->orderInLayer = order;
        }
    }
    // Draws until every tile on the screen is made and the draw neither started nor ended with
    // a worker busy nor had a tile made (a tile handed over mid-draw changes the next one; a
    // small one can be started and made within a draw), and a backdrop held still could be
    // cached.
    Frame settled() {
        for (int i = 0, idleDraws = 0; i < 400 && idleDraws <= BackdropCache::SettleFrames; ++i) {
            bool idle = !rs->pictures().busy();
            std::size_t tiles = rs->pictures().tiles().count();
            rs->drawFrame(scene);
            idle = idle && !rs->pictures().busy() && rs->pictures().tiles().count() == tiles;
            idleDraws = idle ? idleDraws + 1 : 0;
            rs->pictures().waitForJobs();
        }
        // Whatever the last draw left where nothing is drawn now would pass for it.
        SDL_SetRenderDrawColor(rs->display().renderer(), 255, 0, 255, 255);
        SDL_RenderClear(rs->display().renderer());
        rs->drawFrame(scene);
        return readFrame(rs->display().renderer(), W, H);
    }
};

// Drawn as a backdrop (farther layers and the sky cut where nearer ones hide them, cached while
// still) the landscape looks exactly like the same pictures drawn whole as sprites, at rest and
// through a drive of several frames that brings new columns onto the screen; only the tiles on
// the screen and next to it are kept.
TEST(LandscapeBackdrop, LooksLikeThePicturesDrawnWholeAtRestAndInMotion) {
    Landscape backdrop("Backdrop", false), sprites("Default", false);
    EXPECT_EQ(differing(backdrop.settled(), sprites.settled()), 0);
    EXPECT_TRUE(backdrop.rs->backdrops().drewFromCache());
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        for (Landscape* l : {&backdrop, &sprites})
            l->cam->setPosition({9.3f + 1.9f * step, 0.1f * step, -10});
        EXPECT_EQ(differing(backdrop.settled(), sprites.settled()), 0);
        // Two layers of two pictures: at most the screen's three columns and one each side
        // of each picture shown.
        EXPECT_LE(backdrop.rs->pictures().tiles().count(), 2u * (3 + 2 + 2));
        EXPECT_EQ(backdrop.rs->pictures().sizedCount(), 0u) << "a landscape was made whole";
    }
}

// While the backdrop stands still it is copied from its cache and no column is drawn; the columns
// next to the screen are kept all the same, so a drift that brings one on shows it at once, exact,
// and drifting back shows the one that went (each is made once).
TEST(LandscapeBackdrop, TheColumnsNextToTheScreenShowAtOnceAfterTheBackdropStoodStill) {
    Landscape backdrop("Backdrop", false), sprites("Default", false);
    for (float x : {13.3f, 9.3f, 13.3f}) {  // less than a column either way (144 pixels)
        SCOPED_TRACE(x);
        backdrop.settled();
        for (int i = 0; i <= 3 * PictureTiles::KeepFrames; ++i)
            backdrop.rs->drawFrame(backdrop.scene);
        ASSERT_TRUE(backdrop.rs->backdrops().drewFromCache());
        for (Landscape* l : {&backdrop, &sprites}) l->cam->setPosition({x, 0, -10});
        backdrop.rs->drawFrame(backdrop.scene);
        Frame first = readFrame(backdrop.rs->display().renderer(), Landscape::W, Landscape::H);
        EXPECT_EQ(differing(first, sprites.settled()), 0);
    }
}

// While a zoom changes the drawn size every frame, the columns last drawn stand in, scaled (not
// a coarse copy, nor new columns made for every size); once the size holds, columns are made at
// it and the frame is exact again.
TEST(LandscapeBackdrop, AZoomIsDrawnFromTheLastColumnsScaledUntilItHolds) {
    Landscape backdrop("Backdrop", false), sprites("Default", false);
    backdrop.settled();
    const std::size_t before = backdrop.rs->pictures().tiles().count();
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        for (Landscape* l : {&backdrop, &sprites}) l->camera->orthographicSize = 5 + 0.02f * i;
        backdrop.rs->drawFrame(backdrop.scene);
        EXPECT_FALSE(backdrop.rs->pictures().busy()) << "columns made for a passing size";
        // None made (those made ahead at the old size may go).
        EXPECT_LE(backdrop.rs->pictures().tiles().count(), before);
        Frame zooming = readFrame(backdrop.rs->display().renderer(), Landscape::W, Landscape::H);
        Frame exact = sprites.settled();
        EXPECT_LT(enginetest::differingBeyondAPixel(exact, zooming, Landscape::W, Landscape::H, 24),
                  Landscape::W * Landscape::H / 500);
    }
    EXPECT_EQ(differing(backdrop.settled(), sprites.settled()), 0);
    EXPECT_TRUE(backdrop.rs->backdrops().drewFromCache());
}

// A ceiling of stalactites sized a couple of pixels off its picture's shape (as the caves' are
// at a phone's size) is drawn from tiles too, not from a whole copy of its width kept plain and
// mirrored, and looks the same as the same pictures drawn as sprites.
TEST(LandscapeBackdrop, ACeilingSizedAHairOffItsShapeIsDrawnFromTiles) {
    Landscape backdrop("Backdrop", false), sprites("Default", false);
    // 2,160 x 359 pixels in its own shape, drawn 361.4 high.
    for (Landscape* l : {&backdrop, &sprites})
        l->addPair("world/stalactites", {60, 10.04f}, 3.0f, l == &backdrop ? "Backdrop" : "Default",
                   2);
    EXPECT_EQ(differing(backdrop.settled(), sprites.settled()), 0);
    const PictureTiles::Tile* t =
        backdrop.rs->pictures().tiles().kept({"world/stalactites", 2160, false, 5});
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->ends, nullptr) << "the stalactites' strips end level";
}

// In play, over ground: the mountains are drawn only above the hills' opaque foot (across the
// whole screen), and the frame is the same as one drawn in full.
TEST(LandscapeBackdrop, FartherLayersAreDrawnOnlyAboveWhatNearerOnesHide) {
    using enginetest::ClipProbe;
    Landscape backdrop("Backdrop", true), sprites("Default", true);
    auto* probe = backdrop.scene.createObject("Probe")->add<ClipProbe>();
    probe->sortingLayer = "Backdrop";
    probe->orderInLayer = -1;  // behind the mountains
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        // Moving every frame: drawn straight onto the screen.
        for (Landscape* l : {&backdrop, &sprites})
            l->cam->setPosition({9.3f + 0.7f * step, 0, -10});
        Frame drawn = backdrop.settled();
        EXPECT_FALSE(backdrop.rs->backdrops().drewFromCache());
        EXPECT_EQ(differing(drawn, sprites.settled()), 0);
        RenderContext ctx;
        ctx.view = Camera::main(backdrop.scene)->view(Landscape::W, Landscape::H);
        int ground = backdrop.track->coversFrom(ctx);
        ASSERT_TRUE(probe->clipped);
        EXPECT_LT(probe->seen.h, ground - 20) << "the probe is drawn down to the ground";
        EXPECT_GT(probe->seen.h, Landscape::H / 4);
    }
}

// Under ground that slopes, has a hole or ends on the screen the sky and the landscape are left
// out strip by strip where the ground hides them: the frame is the one drawn in full, to the
// pixel, with nothing missing above the ground, while the camera moves by fractions of a pixel
// and the ground is first drawn directly, then from its tiles.
TEST(LandscapeBackdrop, UnderGroundThatSlopesOrBreaksOffNothingIsMissing) {
    struct Case {
        const char* name;
        std::vector<std::vector<Vec2>> grounds;
    };
    const Case cases[] = {
        {"SteepSlope", {{{-20, 4}, {6, -1.5f}, {9, -4.5f}, {40, -6}}}},
        {"Hole", {{{-20, -2}, {8.2f, -3.1f}}, {{10.7f, -3.3f}, {40, -1.8f}}}},
        {"EndsOnTheScreen", {{{-20, -3}, {4, -2.2f}, {13.1f, -3.7f}}}},
        {"StartsOnTheScreen", {{{5.3f, -1}, {9, -3}, {40, -2.5f}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Landscape backdrop("Backdrop", false), full("Default", false);
        // Without the line along the top, which reaches a pixel above the surface and would hide
        // a row left out there.
        for (const auto& points : k.grounds)
            for (Landscape* l : {&backdrop, &full})
                l->addGround(points, l == &backdrop ? "Backdrop" : "Default")->lineWidth = 0;
        // The first frame has the ground drawn directly, not from its tiles.
        SDL_Renderer* r = backdrop.rs->display().renderer();
        SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
        SDL_RenderClear(r);
        backdrop.rs->drawFrame(backdrop.scene);
        Frame direct = readFrame(r, Landscape::W, Landscape::H);
        EXPECT_EQ(std::count(direct.begin(), direct.end(), 0xFF00FFu), 0) << "left undrawn";
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            // A third of a pixel a step, so the ground falls between pixels one way and another.
            for (Landscape* l : {&backdrop, &full})
                l->cam->setPosition({9.3f + 0.0093f * step, 0.0071f * step, -10});
            Frame cut = backdrop.settled();
            EXPECT_EQ(differing(cut, full.settled()), 0);
            EXPECT_EQ(std::count(cut.begin(), cut.end(), 0xFF00FFu), 0) << "left undrawn";
        }
    }
}

}  // namespace
