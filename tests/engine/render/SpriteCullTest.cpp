// Sprites off the screen are not drawn, judged from bounds kept while nothing moves them: every
// way a sprite can come onto the screen must bring it back at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "engine/CaseName.hpp"
#include "engine/Offscreen.hpp"
#include "render/Camera.hpp"
#include "render/SpriteRenderer.hpp"

using namespace engine;

namespace {

// Draws a black scene with one sprite into a small off-screen frame and counts the pixels that are
// not black. Stage puts the coin beyond the right edge, under a parent group, and three empty
// frames come first, so its absence is already established. One Arrival then changes the coin, its
// parent or the camera, and the very next frame must show the coin.
constexpr int W = 320, H = 180;

struct Stage : enginetest::OffscreenScene {
    SceneObject *camera, *group, *coin;

    Stage() : OffscreenScene(W, H, "sprite-cull") {
        camera = scene.createObject("Main Camera");
        camera->tag = "MainCamera";
        camera->setPosition({0, 0, -10});
        camera->add<Camera>()->backgroundColor = {0, 0, 0, 1};
        group = scene.createObject("Coins");
        coin = scene.createObject("Coin", group);
        coin->setLocalPosition({14, 0, 0});  // the screen ends 8.9 units right of its centre
        auto* s = coin->add<SpriteRenderer>();
        s->picture = "world/coin";
        // Three units wide about its middle, the coin spans x 12.5 to 15.5, which leaves its near
        // edge 3.6 units outside the screen.
        s->size = {3, 3};
    }
    // Pixels of the frame that are not the black sky.
    int shown() {
        rs->drawFrame(scene);
        std::vector<Uint32> px(std::size_t(W) * H);
        SDL_RenderReadPixels(rs->display().renderer(), nullptr, SDL_PIXELFORMAT_RGB888, px.data(),
                             W * 4);
        int n = 0;
        // The mask drops the byte that carries no colour in RGB888, so a black pixel counts as
        // zero whatever that byte holds.
        for (Uint32 p : px) n += (p & 0xFFFFFF) != 0;
        return n;
    }
};

struct Arrival {
    const char* name;
    std::function<void(Stage&)> apply;
};

class SpriteCull : public testing::TestWithParam<Arrival> {};

TEST_P(SpriteCull, ASpriteComingOntoTheScreenIsDrawnAtOnce) {
    Stage s;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.shown(), 0) << "drawn while off the screen";
    GetParam().apply(s);
    // No frame is drawn between the change and this count, so bounds refreshed a frame late would
    // fail here.
    EXPECT_GT(s.shown(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteCull,
    testing::Values(Arrival{"ItMoves",
                            [](Stage& s) {
                                s.coin->setLocalPosition({8, 0, 0});
                            }},
                    Arrival{"ItsParentMoves",
                            [](Stage& s) {
                                // The coin's local position stays at 14, but its world centre
                                // becomes 14 - 6 = 8, so it spans 6.5 to 9.5 and crosses the edge
                                // at 8.9.
                                s.group->setPosition({-6, 0, 0});
                            }},
                    Arrival{"ItsParentShrinks",
                            [](Stage& s) {
                                // Halving the parent also halves the coin's offset: its centre
                                // lands at 7 and its width becomes 1.5, wholly on the screen.
                                s.group->setLocalScale({0.5f, 0.5f, 1});
                            }},
                    Arrival{"ItGrows",
                            [](Stage& s) {
                                s.coin->setLocalScale({5, 5, 1});
                            }},
                    Arrival{"ItsSizeGrows",
                            [](Stage& s) {
                                // The centre stays at 14, but a width of 16 reaches back to x 6.
                                s.coin->get<SpriteRenderer>()->size = {16, 3};
                            }},
                    Arrival{"ItsPivotMoves",
                            [](Stage& s) {
                                // The pivot is a fraction of the size, so the left edge moves to
                                // 14 - 2.2 * 3 = 7.4.
                                s.coin->get<SpriteRenderer>()->pivot = {2.2f, 0.5f};
                            }},
                    Arrival{"ItIsReparented",
                            [](Stage& s) {
                                s.coin->setParent(nullptr, false);
                                s.coin->setPosition({1, 0, 0});
                            }},
                    Arrival{"TheCameraMoves",
                            [](Stage& s) {
                                // The coin stays put while the view's right edge moves to 12 + 8.9
                                // = 20.9.
                                s.camera->setPosition({12, 0, -10});
                            }}),
    enginetest::CaseName());

}  // namespace
