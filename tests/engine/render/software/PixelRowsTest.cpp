// Each row operation's wide forms give the plain form's bytes, and the blend is SDL's to the
// bit: rows of every length around the widths done at once, every alpha, and the bytes a wide
// form may touch past the row left as they were.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/TwinFrames.hpp"
#include "render/software/PixelRows.hpp"

using namespace engine;
using enginetest::noise;
using PixelRows::Form;

namespace {

const int Lengths[] = {1, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 100, 1023};

// The forms this processor runs, each named for the trace.
std::vector<std::pair<Form, const char*>> formsHere() {
    std::vector<std::pair<Form, const char*>> out;
    for (auto f : {std::pair{Form::Plain, "plain"}, std::pair{Form::Sse2, "SSE2"},
                   std::pair{Form::Avx2, "AVX2"}})
        if (PixelRows::runs(f.first)) out.push_back(f);
    return out;
}

TEST(PixelRows, TheFastestFormRunsHere) {
    EXPECT_TRUE(PixelRows::runs(PixelRows::fastest()));
    EXPECT_TRUE(PixelRows::runs(Form::Plain));
}

TEST(PixelRows, EveryFormBlendsAsSdlToTheBit) {
    // Every source alpha over random frame pixels.
    for (auto [form, name] : formsHere())
        for (int n : Lengths) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(n) + " pixels");
            std::vector<Uint32> src = noise(std::size_t(n), 11 + n),
                                frame = noise(std::size_t(n), 97 + n);
            for (int i = 0; i < n; ++i) src[i] = (src[i] & 0x00FFFFFFu) | Uint32(i % 256) << 24;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), n, 1, 32, n * 4,
                                                                SDL_PIXELFORMAT_ARGB8888);
            for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
                std::vector<Uint32> bySdl = frame, here = frame;
                SDL_Surface* d =
                    SDL_CreateRGBSurfaceWithFormatFrom(bySdl.data(), n, 1, 32, n * 4, format);
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                ASSERT_EQ(SDL_BlitSurface(s, nullptr, d, nullptr), 0) << SDL_GetError();
                PixelRows::blend(src.data(), here.data(), n, form);
                for (int i = 0; i < n; ++i) {
                    // Onto a frame without alpha only its colour counts.
                    const Uint32 mask =
                        format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
                    ASSERT_EQ(here[i] & mask, bySdl[i] & mask)
                        << "pixel " << i << ", source " << std::hex << src[i] << " over "
                        << frame[i];
                }
                SDL_FreeSurface(d);
            }
            SDL_FreeSurface(s);
        }
}

TEST(PixelRows, EveryFormStampsAsThePlainOneAndLeavesThePastTheRowAlone) {
    std::mt19937 random(5);
    for (auto [form, name] : formsHere())
        for (int n : Lengths)
            for (int alpha : {0, 1, 77, 128, 254, 255}) {
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(n) + " bytes at " +
                             std::to_string(alpha));
                const std::size_t size = std::size_t(n + PixelRows::StampSlack);
                std::vector<Uint8> cover(size), light(size);
                for (std::size_t i = 0; i < size; ++i)
                    cover[i] = Uint8(i % 5 == 0 ? 255 : random()), light[i] = Uint8(random());
                std::vector<Uint8> plain = light, wide = light;
                PixelRows::stamp(cover.data(), plain.data(), n, Uint8(alpha), Form::Plain);
                PixelRows::stamp(cover.data(), wide.data(), n, Uint8(alpha), form);
                EXPECT_EQ(wide, plain);
                // The plain sum: what the cover does not take is let through.
                for (int i = 0; i < n; ++i) {
                    unsigned a = (cover[i] * unsigned(alpha) + 127) / 255;
                    ASSERT_EQ(plain[i], (light[i] * (255 - a) + 127) / 255) << i;
                }
                for (std::size_t i = std::size_t(n); i < size; ++i) ASSERT_EQ(wide[i], light[i]);
            }
}

TEST(PixelRows, EveryFormUnpremultipliesAsThePlainOne) {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> unit(0, 1);
    for (auto [form, name] : formsHere())
        for (int n : Lengths)
            for (bool bgra : {false, true}) {
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(n) + (bgra ? " BGRA" : ""));
                std::vector<float> px(std::size_t(n) * 4);
                for (int i = 0; i < n; ++i) {
                    // Clear, opaque (whole fours of them skip the division) and in between.
                    float a = i % 7 == 0 ? 0 : i % 3 == 0 ? 1 : unit(random);
                    for (int c = 0; c < 3; ++c) px[std::size_t(i) * 4 + c] = a * unit(random);
                    px[std::size_t(i) * 4 + 3] = a;
                }
                std::vector<Uint8> plain(px.size()), wide(px.size());
                PixelRows::unpremultiply(px.data(), plain.data(), n, bgra, Form::Plain);
                PixelRows::unpremultiply(px.data(), wide.data(), n, bgra, form);
                EXPECT_EQ(wide, plain);
            }
}

TEST(PixelRows, EveryFormLandsAsThePlainOne) {
    struct Walk {
        int u, v, du, dv, rowPixels;
    };
    // Steps across, down, at slants either way and back, in rows of a narrow and a wide source.
    const Walk walks[] = {{0, 0, 65536, 0, 64},
                          {5 << 16, 3 << 16, 0, 65536, 300},
                          {100 << 16, 0, -46341, 46341, 200},
                          {7 << 16, 90 << 16, 30000, -70000, 128},
                          {0x8000, 0x8000, 12345, 54321, 32767}};
    for (auto [form, name] : formsHere())
        for (const Walk& w : walks)
            for (int n : {1, 3, 4, 5, 8, 9, 20}) {
                SCOPED_TRACE(std::string(name) + ", " + std::to_string(n) + " steps from " +
                             std::to_string(w.u) + ", " + std::to_string(w.v));
                std::vector<int> plain(std::size_t(n), 0), wide(std::size_t(n), 0);
                PixelRows::landings(w.u, w.v, w.du, w.dv, w.rowPixels, plain.data(), n,
                                    Form::Plain);
                PixelRows::landings(w.u, w.v, w.du, w.dv, w.rowPixels, wide.data(), n, form);
                EXPECT_EQ(wide, plain);
            }
}

}  // namespace
