// A label that shrinks to fit its rectangle keeps the measurement of its text from frame to frame;
// a new text, font size or rectangle must be measured again, so the label never runs past its
// rectangle nor stays shrunk once its text is short again.
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "core/Scene.hpp"
#include "render/RenderContext.hpp"
#include "ui/Text.hpp"
#include "ui/TextCache.hpp"

using namespace engine;

namespace {

constexpr int FrameW = 1400, FrameH = 240;

// A label drawn each frame into a software frame, measured by the columns it lit.
struct LabelFrame {
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, FrameW, FrameH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    TextCache texts{renderer};
    Scene scene{"TextFit", nullptr};
    Text* label = scene.createObject("Label")->add<Text>();
    float rectWidth = 300;

    ~LabelFrame() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
    }
    // The width of what the label lit, in pixels, after one frame.
    int drawnWidth() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        RenderContext ctx;
        ctx.renderer = renderer;
        ctx.texts = &texts;
        ctx.software = true;
        UINode node;
        node.rectSize = {rectWidth, 120};
        node.rectMin = {-rectWidth / 2, -60};
        node.toScreen = {1, 0, 0, -1, FrameW / 2.0f, FrameH / 2.0f};
        label->draw(ctx, node);
        SDL_RenderFlush(renderer);
        texts.sweep();
        int first = FrameW, last = -1;
        for (int y = 0; y < FrameH; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame->pixels) +
                                                         y * frame->pitch);
            for (int x = 0; x < FrameW; ++x)
                if (row[x] & 0x00FF0000u) first = std::min(first, x), last = std::max(last, x);
        }
        return last < first ? 0 : last - first + 1;
    }
};

TEST(TextFit, ALabelIsMeasuredAgainWhenItsTextSizeOrRectangleChange) {
    LabelFrame f;
    ASSERT_NE(f.renderer, nullptr) << SDL_GetError();
    Text& label = *f.label;
    label.text = "Go";
    label.fontSize = 60;
    const int shortWidth = f.drawnWidth();
    ASSERT_GT(shortWidth, 20) << "no font to draw with";
    ASSERT_LT(shortWidth, 250);
    EXPECT_EQ(f.drawnWidth(), shortWidth) << "a frame with nothing changed draws the same";

    struct Step {
        const char* what;
        std::function<void()> change;
        int most;  // widest the label may be drawn
        int least;
    };
    const Step steps[] = {
        {"a longer text shrinks to the rectangle",
         [&] { label.text = "A much longer label than its box"; }, 300, 250},
        {"a larger font size still fits", [&] { label.fontSize = 90; }, 300, 250},
        {"a narrower rectangle shrinks it further", [&] { f.rectWidth = 150; }, 150, 120},
        {"the short text grows back to its own size",
         [&] {
             label.text = "Go";
             label.fontSize = 60;
             f.rectWidth = 300;
         },
         shortWidth, shortWidth},
        {"the widest of several lines fits",
         [&] { label.text = "Go\nA much longer label than its box\nOn"; }, 300, 250},
        {"a shorter last line does not widen the fit",
         [&] { label.text = "A much longer label than its box\nOn"; }, 300, 250},
        {"the font changes", [&] { label.font = "bold"; }, 300, 250},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        for (int frame = 0; frame < 2; ++frame) {
            const int w = f.drawnWidth();
            EXPECT_LE(w, s.most) << "frame " << frame;
            EXPECT_GE(w, s.least) << "frame " << frame;
        }
    }
}

}  // namespace
