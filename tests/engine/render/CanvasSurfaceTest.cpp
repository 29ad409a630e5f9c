// The browser's software frame: a page turned or resized gives it a new size in place, and the
// renderer drawing on it must then draw on all of it with the pictures it already had; the
// canvas takes its bytes red, green, blue, alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "render/CanvasSurface.hpp"

using namespace engine;

namespace {

std::uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    std::uint32_t p = 0;
    std::memcpy(&p, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    return p & 0x00FFFFFFu;
}

TEST(CanvasSurface, ARendererDrawsOnAllOfTheResizedFrameWithItsPictures) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        CanvasSurface canvas(40, 30);
        ASSERT_NE(canvas.surface(), nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas.surface());
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // A picture made before the resize, as the game's pictures are.
        SDL_Texture* green =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        std::uint32_t texels[16];
        for (auto& t : texels) t = 0xFF00FF00u;
        SDL_UpdateTexture(green, nullptr, texels, 16);

        for (auto [w, h] : {std::pair{90, 70}, std::pair{30, 20}, std::pair{120, 50}}) {
            canvas.resize(w, h, renderer);
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(renderer, &ow, &oh);
            EXPECT_EQ(ow, w);
            EXPECT_EQ(oh, h);
            SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawColor(renderer, 255, 0, 0, 255);
            const SDL_Rect corner{w - 6, h - 6, 2, 2}, picture{w - 4, h - 4, 4, 4};
            SDL_RenderFillRect(renderer, &corner);
            SDL_RenderCopy(renderer, green, nullptr, &picture);
            SDL_RenderFlush(renderer);
            EXPECT_EQ(pixelAt(canvas.surface(), w - 5, h - 5), 0xFF0000u) << w << "x" << h;
            EXPECT_EQ(pixelAt(canvas.surface(), w - 1, h - 1), 0x00FF00u) << w << "x" << h;
            EXPECT_EQ(pixelAt(canvas.surface(), 0, 0), 0x0000FFu) << w << "x" << h;
        }
        SDL_DestroyTexture(green);
        SDL_DestroyRenderer(renderer);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(CanvasSurface, TheCanvasGetsRedGreenBlueOpaqueBytes) {
    // Three pixels: pixels go in pairs but for the last of an odd row.
    CanvasSurface canvas(3, 1);
    ASSERT_NE(canvas.surface(), nullptr);
    const std::uint8_t colours[3][3] = {{0x11, 0x22, 0x33}, {0xA0, 0xB0, 0xC0}, {0xFE, 0x01, 0x80}};
    for (int x = 0; x < 3; ++x) {
        const SDL_Rect at{x, 0, 1, 1};
        SDL_FillRect(
            canvas.surface(), &at,
            SDL_MapRGB(canvas.surface()->format, colours[x][0], colours[x][1], colours[x][2]));
    }
    const auto& out = canvas.canvasPixels();
    ASSERT_EQ(out.size(), 3u);
    for (int x = 0; x < 3; ++x) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &out[x], 4);
        EXPECT_EQ(bytes[0], colours[x][0]) << "pixel " << x;
        EXPECT_EQ(bytes[1], colours[x][1]) << "pixel " << x;
        EXPECT_EQ(bytes[2], colours[x][2]) << "pixel " << x;
        EXPECT_EQ(bytes[3], 0xFF) << "pixel " << x;
    }
}

}  // namespace
