// Menus and paused screens skip frames that would look the same as the last one drawn: each kind
// of change a player could see must count as a change, and a frame with none must not be drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/Content.hpp"
#include "core/Scene.hpp"
#include "engine/CaseName.hpp"
#include "engine/Offscreen.hpp"
#include "fx/ParticleEffect.hpp"
#include "render/Camera.hpp"
#include "render/RenderSystem.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/caches/PictureLibrary.hpp"
#include "ui/Canvas.hpp"
#include "ui/Image.hpp"
#include "ui/Text.hpp"
#include "ui/UIRect.hpp"

using namespace engine;

namespace {

// Checks how the render system tells that a frame would look like the last one drawn, and that
// skipping follows that answer. Menu builds a camera, a sprite and a canvas with a panel and
// label, and settle() draws until the scene is quiet. Each Change alters something visible, which
// frameChanged() must report until the result has been drawn. The skip test paints the target
// magenta and reads a pixel to see whether render() covered it. A separate table checks which GPU
// names count as software rasterisers.
struct Menu : enginetest::OffscreenScene {
    SceneObject *camera, *sprite, *panel, *label;

    Menu() : OffscreenScene(320, 180, "unchanged-frame") {
        camera = scene.createObject("Main Camera");
        camera->tag = "MainCamera";
        camera->setPosition({0, 0, -10});
        camera->add<Camera>();
        sprite = scene.createObject("Wheel");
        sprite->add<SpriteRenderer>()->picture = "world/wheel";
        auto* canvas = scene.createObject("Canvas");
        canvas->add<Canvas>();
        panel = scene.createObject("Panel", canvas);
        auto* rect = panel->add<UIRect>();
        rect->sizeDelta = {400, 300};
        panel->add<Image>()->color = {0.2f, 0.3f, 0.4f, 1};
        label = scene.createObject("Label", panel);
        label->add<UIRect>()->sizeDelta = {300, 80};
        label->add<Text>()->text = "Play";
    }
    // Frames until the pictures are made and nothing more changes by itself.
    void settle() {
        // Both conditions must be quiet, as a picture still being made can change a later frame.
        // The limit of 200 ends the loop for a scene that reports a change every time.
        for (int i = 0; i < 200 && (rs->frameChanged(scene) || rs->pictures().busy()); ++i)
            rs->drawFrame(scene);
    }
};

struct Change {
    const char* name;
    std::function<void(Menu&)> apply;
};

class UnchangedFrame : public testing::TestWithParam<Change> {};

TEST_P(UnchangedFrame, ASeenChangeIsAChangeOnce) {
    Menu m;
    m.settle();
    // Stops here if the menu is still changing, because the next check would then pass without the
    // applied change having any part in it.
    ASSERT_FALSE(m.rs->frameChanged(m.scene)) << "a settled menu is unchanged";
    GetParam().apply(m);
    EXPECT_TRUE(m.rs->frameChanged(m.scene));
    m.rs->drawFrame(m.scene);
    // One draw may not be enough after a new text or picture, so the menu is given time to settle
    // again before it must count as unchanged.
    m.settle();
    EXPECT_FALSE(m.rs->frameChanged(m.scene)) << "and unchanged again once drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnchangedFrame,
    testing::Values(Change{"ImageColour",
                           [](Menu& m) {
                               m.panel->get<Image>()->color = {1, 0, 0, 1};
                           }},
                    Change{"ButtonTint",
                           [](Menu& m) {
                               // The tint is set apart from the colour, so a comparison that
                               // looked at the colour alone would miss this case.
                               m.panel->get<Image>()->tint = {0.7f, 0.7f, 0.7f, 1};
                           }},
                    Change{"PanelMoves",
                           [](Menu& m) {
                               m.panel->get<UIRect>()->anchoredPosition = {0, 40};
                           }},
                    Change{"PanelScales",
                           [](Menu& m) {
                               m.panel->setLocalScale({0.9f, 0.9f, 1});
                           }},
                    Change{"PanelHidden", [](Menu& m) { m.panel->setActive(false); }},
                    Change{"FillAmount",
                           [](Menu& m) {
                               // Method and amount are changed together, so this case shows that
                               // the pair is noticed, not each one by itself.
                               auto* img = m.panel->get<Image>();
                               img->fillMethod = Image::FillMethod::Radial360;
                               img->fillAmount = 0.5f;
                           }},
                    Change{"LabelText", [](Menu& m) { m.label->get<Text>()->text = "Garage"; }},
                    Change{"SpriteTurns", [](Menu& m) { m.sprite->setEulerZ(30); }},
                    Change{
                        "SpritePicture",
                        [](Menu& m) { m.sprite->get<SpriteRenderer>()->picture = "world/coin"; }},
                    Change{"CameraMoves",
                           [](Menu& m) {
                               m.camera->setPosition({0.5f, 0, -10});
                           }},
                    Change{"SkyColour",
                           [](Menu& m) {
                               m.camera->get<Camera>()->backgroundColor = {0.9f, 0.5f, 0.1f, 1};
                           }}),
    enginetest::CaseName());

TEST(UnchangedFrameSkip, AnUnchangedFrameIsNotDrawnAndAChangedOneIs) {
    Menu m;
    m.settle();
    SDL_Renderer* r = m.rs->display().renderer();
    // Paints through SDL directly, behind the render system's back, so the magenta does not count
    // as a change to the scene.
    auto paint = [r] {
        SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
        SDL_RenderClear(r);
    };
    // One pixel is enough, since a drawn frame covers the whole target, corner included. The pitch
    // of 4 is the size of that single pixel, and the mask removes the byte without colour.
    auto corner = [r] {
        Uint32 px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGB888, &px, 4);
        return px & 0xFFFFFF;
    };
    m.rs->setSkipUnchanged(true);
    // Has to follow settle(), whose own draws would cover the magenta.
    paint();
    m.rs->render(m.scene);
    EXPECT_EQ(corner(), 0xFF00FFu) << "an unchanged frame was drawn";
    // The target is not painted again: the magenta left by the skipped frame is what this changed
    // frame must replace.
    m.label->get<Text>()->text = "Garage";
    m.rs->render(m.scene);
    EXPECT_NE(corner(), 0xFF00FFu) << "a changed frame was not drawn";
    m.rs->setSkipUnchanged(false);  // in play every frame is drawn
    paint();
    m.rs->render(m.scene);
    EXPECT_NE(corner(), 0xFF00FFu);
}

TEST(UnchangedFrameSkip, ARendererThatCannotSayWhatItDrawsIsDrawnEveryFrame) {
    Menu m;
    auto* dust = m.scene.createObject("Dust")->add<ParticleEffect>();
    dust->picture = "world/smoke";
    // With the effect in the scene frameChanged() keeps answering true, so this call ends at its
    // limit of 200 frames.
    m.settle();
    EXPECT_TRUE(m.rs->frameChanged(m.scene));
    // Asked again with nothing altered in between: the answer must stay true rather than hold for
    // one call.
    EXPECT_TRUE(m.rs->frameChanged(m.scene));
}

}  // namespace

namespace {

// "auto" leaves an accelerated renderer for SDL's software one when the GPU is emulated.
TEST(RendererChoice, TellsAnEmulatedGpuByItsName) {
    struct Case {
        const char* glRenderer;
        bool emulated;
    };
    // The word LLVM proves nothing by itself: it appears in the llvmpipe name and also in a
    // hardware driver's name that must give false. An empty name counts as not emulated.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(isSoftwareRasteriser(k.glRenderer), k.emulated) << k.glRenderer;
}

}  // namespace
