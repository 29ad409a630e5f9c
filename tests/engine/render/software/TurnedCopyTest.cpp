// Turned copies drawn past SDL must land as SDL's own turned copy does: pictures of random
// pixels (so a pixel sampled one off shows) turned by every kind of angle, mirrored every way,
// whole or a part of them turned about a centre of their own, at fractions of a pixel and partly
// off the frame, cut by a clip rectangle; and what the copy does not take (a tint, a filtered
// texture, a stretched copy) still reaching SDL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TwinFrames.hpp"
#include "render/software/TurnedCopy.hpp"

using namespace engine;
using enginetest::TwinFrames;

namespace {

// Blending rounds alike on both sides; this leaves room for nothing but rounding.
constexpr int Shades = 2;

struct Draw {
    SDL_Rect part;  // w = 0: the whole picture
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
};

std::string describe(const Draw& d, const char* more) {
    return std::string(more) + " part " + std::to_string(d.part.x) + "," +
           std::to_string(d.part.y) + " " + std::to_string(d.part.w) + "x" +
           std::to_string(d.part.h) + " at " + std::to_string(d.dst.x) + "," +
           std::to_string(d.dst.y) + " angle " + std::to_string(d.angle) + " flip " +
           std::to_string(int(d.flip));
}

// Draws `d` on both renderers: past SDL where it can on `fast`, SDL's own on `plain`. A part
// turns about the whole picture's centre, as a picture's visible part is turned.
void drawBoth(TwinFrames& s, SDL_Texture* a, SDL_Texture* b, const Draw& d) {
    if (d.part.w == 0) {
        ASSERT_EQ(renderCopyTurned(s.fast, a, nullptr, &d.dst, d.angle, nullptr, d.flip), 0);
        ASSERT_EQ(SDL_RenderCopyExF(s.plain, b, nullptr, &d.dst, d.angle, nullptr, d.flip), 0);
        return;
    }
    const SDL_FRect at{d.dst.x + d.part.x, d.dst.y + d.part.y, float(d.part.w), float(d.part.h)};
    const SDL_FPoint center{d.dst.w * 0.5f - d.part.x, d.dst.h * 0.5f - d.part.y};
    ASSERT_EQ(renderCopyTurned(s.fast, a, &d.part, &at, d.angle, &center, d.flip), 0);
    ASSERT_EQ(SDL_RenderCopyExF(s.plain, b, &d.part, &at, d.angle, &center, d.flip), 0);
}

// Runs every draw onto a fresh background and returns what differed, one line a draw.
std::vector<std::string> mismatches(TwinFrames& s, SDL_Texture* a, SDL_Texture* b,
                                    const std::vector<Draw>& draws, const char* what) {
    std::vector<std::string> out;
    for (const Draw& d : draws) {
        s.background();
        drawBoth(s, a, b, d);
        if (int worst = s.worstChannel(); worst > Shades)
            out.push_back(describe(d, what) + ": " + std::to_string(s.differing()) +
                          " pixels differ, by up to " + std::to_string(worst));
    }
    return out;
}

std::string firstFew(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < 6; ++i) out += lines[i] + "\n";
    return out;
}

TEST(TurnedCopy, LandsAsSdlsTurnedCopyForEveryAngleMirrorPartAndClip) {
    const double angles[] = {0, 90, -90, 180, 270, 0.3, 17, -33.3, 45, 123.4, 200.5, -179.9};
    const SDL_RendererFlip flips[] = {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL,
                                      SDL_RendererFlip(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)};
    // Whole pixels, fractions (cut towards zero, also below zero) and partly off the frame.
    const SDL_FPoint places[] = {{30, 24}, {-7.6f, -5.3f}, {20.5f, 9.75f}, {78.4f, 60.8f}};
    const SDL_Rect parts[] = {{0, 0, 0, 0}, {4, 3, 19, 10}, {0, 6, 31, 5}};
    const SDL_Rect clip{12, 10, 50, 41};
    for (const enginetest::CopyKind& k : enginetest::copyKinds) {
        TwinFrames s(k.frameFormat, 96, 80);
        // Odd and even sides: the turn's centre falls on a pixel's middle or its edge.
        auto [a, b] = s.picture(k.pictureFormat, 31, 18, 7, k.mode);
        SDL_SetTextureScaleMode(a, SDL_ScaleModeNearest);
        SDL_SetTextureScaleMode(b, SDL_ScaleModeNearest);
        std::vector<Draw> draws;
        for (double angle : angles)
            for (SDL_RendererFlip flip : flips)
                for (SDL_FPoint at : places)
                    for (const SDL_Rect& part : parts)
                        draws.push_back({part, {at.x, at.y, 31, 18}, angle, flip});
        std::vector<std::string> wrong = mismatches(s, a, b, draws, k.what);
        s.clip(&clip);
        std::vector<std::string> clipped = mismatches(s, a, b, draws, "clipped");
        s.clip(nullptr);
        EXPECT_TRUE(wrong.empty())
            << k.what << ": " << wrong.size() << " of " << draws.size() << " draws differ\n"
            << firstFew(wrong);
        EXPECT_TRUE(clipped.empty()) << k.what << ": " << clipped.size() << " of " << draws.size()
                                     << " clipped draws differ\n"
                                     << firstFew(clipped);
    }
}

TEST(TurnedCopy, LandsAsSdlsWhenWiderThanTheFrameOrWhollyOffIt) {
    TwinFrames s(SDL_PIXELFORMAT_RGB888, 96, 80);
    auto [a, b] = s.picture(SDL_PIXELFORMAT_ARGB8888, 240, 26, 9, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(a, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(b, SDL_ScaleModeNearest);
    const SDL_RendererFlip h = SDL_FLIP_HORIZONTAL;
    const std::vector<Draw> draws = {
        {{0, 0, 0, 0}, {-70, 20, 240, 26}, 8, SDL_FLIP_NONE},
        {{0, 0, 0, 0}, {-70, 20, 240, 26}, 90, h},
        {{0, 0, 0, 0}, {-100.5f, 30, 240, 26}, -61, SDL_FLIP_NONE},
        {{30, 4, 200, 18}, {-70, 20, 240, 26}, 151, h},
        // Wholly past each side, turned and not.
        {{0, 0, 0, 0}, {400, 20, 240, 26}, 10, SDL_FLIP_NONE},
        {{0, 0, 0, 0}, {-400, 20, 240, 26}, 0, h},
        {{0, 0, 0, 0}, {-70, -300, 240, 26}, 45, SDL_FLIP_NONE},
        {{0, 0, 0, 0}, {-70, 300, 240, 26}, 90, SDL_FLIP_NONE},
    };
    std::vector<std::string> wrong = mismatches(s, a, b, draws, "wide");
    EXPECT_TRUE(wrong.empty()) << firstFew(wrong);
}

// A tint, a filtered texture and a copy SDL would stretch first are not taken: they must come out
// as SDL draws them, not as a plain turned copy.
TEST(TurnedCopy, WhatItDoesNotTakeStillComesOutAsSdlDrawsIt) {
    TwinFrames s(SDL_PIXELFORMAT_RGB888, 96, 80);
    auto [a, b] = s.picture(SDL_PIXELFORMAT_ARGB8888, 31, 18, 11, SDL_BLENDMODE_BLEND);
    const Draw turned{{0, 0, 0, 0}, {30, 24, 31, 18}, 33, SDL_FLIP_NONE};
    const Draw stretched{{0, 0, 0, 0}, {20, 20, 50, 30}, 33, SDL_FLIP_NONE};
    auto both = [&](auto set) { set(a), set(b); };
    both([](SDL_Texture* t) { SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear); });
    EXPECT_TRUE(mismatches(s, a, b, {turned}, "filtered").empty());
    both([](SDL_Texture* t) { SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest); });
    EXPECT_TRUE(mismatches(s, a, b, {stretched}, "stretched").empty());
    both([](SDL_Texture* t) { SDL_SetTextureColorMod(t, 200, 120, 90); });
    EXPECT_TRUE(mismatches(s, a, b, {turned}, "tinted").empty());
    both([](SDL_Texture* t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 128);
    });
    EXPECT_TRUE(mismatches(s, a, b, {turned}, "faded").empty());
}

}  // namespace
