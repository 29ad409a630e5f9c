// Copies made past SDL's blitters must leave the frame exactly as SDL's own would (the rows'
// blend itself is held to SDL's in PixelRowsTest): pictures partly off the frame or cut by a
// clip rectangle, opaque copies onto frames with and without alpha, and whatever the copy does
// not take (a tint, a texture drawn into) still reaching SDL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TwinFrames.hpp"
#include "render/software/SoftwareCopy.hpp"

using namespace engine;

namespace {

using Stage = enginetest::TwinFrames;
using enginetest::noise;

TEST(SoftwareCopy, CopiesLandAsSdlsWouldWhereverTheyFallAndWhateverTheyAre) {
    const SDL_Rect places[] = {{5, 7, 21, 13}, {-9, -4, 21, 13}, {50, 40, 21, 13}, {0, 0, 64, 48}};
    for (const enginetest::CopyKind& c : enginetest::copyKinds) {
        Stage s(c.frameFormat);
        auto [a, b] = s.picture(c.pictureFormat, 21, 13, 5, c.mode);
        auto [wa, wb] = s.picture(c.pictureFormat, 64, 48, 6, c.mode);
        s.background();
        for (const SDL_Rect& at : places) {
            SDL_Texture* ta = at.w == 64 ? wa : a;
            SDL_Texture* tb = at.w == 64 ? wb : b;
            renderCopy(s.fast, ta, nullptr, &at);
            SDL_RenderCopy(s.plain, tb, nullptr, &at);
        }
        // A part of the picture, cut by a clip rectangle.
        const SDL_Rect part{3, 2, 12, 9}, to{30, 20, 12, 9}, clip{33, 0, 20, 26};
        s.clip(&clip);
        renderCopy(s.fast, a, &part, &to);
        SDL_RenderCopy(s.plain, b, &part, &to);
        s.clip(nullptr);
        // Past the copy: tinted, at a fraction of a pixel.
        SDL_SetTextureColorMod(a, 200, 120, 90);
        SDL_SetTextureColorMod(b, 200, 120, 90);
        renderCopy(s.fast, a, nullptr, &places[0]);
        SDL_RenderCopy(s.plain, b, nullptr, &places[0]);
        const SDL_FRect between{10.5f, 3.25f, 21, 13};
        renderCopyF(s.fast, a, nullptr, &between);
        SDL_RenderCopyF(s.plain, b, nullptr, &between);
        EXPECT_EQ(s.differing(), 0) << c.what;
    }
}

// One scaled copy of a noisy picture drawn here and by SDL (see the test below), then cut by a
// clip rectangle.
void scaledCopy(const enginetest::CopyKind& c, const SDL_Rect& place, const SDL_Rect* from,
                SDL_Color tint, SDL_RendererFlip flip) {
    Stage s(c.frameFormat);
    auto [a, b] = s.picture(c.pictureFormat, 21, 13, 5, c.mode);
    for (SDL_Texture* t : {a, b}) {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
    }
    const SDL_FRect at{float(place.x), float(place.y), float(place.w), float(place.h)};
    s.background();
    renderCopyMirroredF(s.fast, a, from, &at, flip);
    SDL_RenderCopyExF(s.plain, b, from, &at, 0, nullptr, flip);
    EXPECT_EQ(s.differing(), 0);
    // Clipped, it is the unclipped copy inside the clip and the background outside. (An opaque
    // copy with a tint, or one mirrored, is left to SDL, whose clip rounds its own way.)
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    const bool blended =
        c.mode == SDL_BLENDMODE_BLEND && c.pictureFormat == SDL_PIXELFORMAT_ARGB8888;
    if (!white && !blended) return;
    SDL_RenderFlush(s.fast);
    auto* pixels = static_cast<Uint32*>(s.frame->pixels);
    const std::vector<Uint32> whole(pixels, pixels + s.frame->h * s.frame->pitch / 4);
    s.background();
    const SDL_Rect clip{11, 7, 30, 25};
    s.clip(&clip);
    renderCopyMirroredF(s.fast, a, from, &at, flip);
    s.clip(nullptr);
    SDL_RenderFlush(s.fast);
    int inside = 0, outside = 0;
    for (int y = 0; y < s.frame->h; ++y)
        for (int x = 0; x < s.frame->w; ++x) {
            const SDL_Point pt{x, y};
            const std::size_t i = std::size_t(y * s.frame->pitch / 4 + x);
            if (SDL_PointInRect(&pt, &clip))
                inside += pixels[i] != whole[i];
            else
                outside += (pixels[i] & 0x00FFFFFFu) != 0x285AA0u;  // the background
        }
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 0);
}

// A scaled copy is drawn here too (SDL scales a blended copy that crosses the frame's edge into
// a scratch picture the size of the whole destination, made and cleared on every draw): each
// frame pixel takes the source pixel SDL's nearest scaling picks, up and down, inside the frame
// and across its edges, from all of a picture or a part, mirrored or not, tinted or not (a
// stand-in for a tinted landscape): the frame is SDL's to the bit. A clip rectangle cuts the same
// copy to the pixel.
TEST(SoftwareCopy, AScaledCopyPicksSdlsPixels) {
    struct Place {
        SDL_Rect at;
        bool part;
    };
    const Place places[] = {{{2, 30, 40, 10}, false}, {{-17, -5, 90, 70}, false},
                            {{10, 4, 13, 7}, false},  {{40, 20, 50, 61}, false},
                            {{3, 3, 29, 40}, true},   {{-30, 9, 77, 33}, true}};
    const SDL_Rect part{3, 2, 12, 9};
    const SDL_Color tints[] = {{255, 255, 255, 255}, {200, 120, 90, 255}, {255, 255, 255, 128}};
    const SDL_RendererFlip flips[] = {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL};
    for (const enginetest::CopyKind& c : enginetest::copyKinds)
        for (const Place& p : places)
            for (const SDL_Color& tint : tints)
                for (SDL_RendererFlip flip : flips) {
                    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(p.at.x) + "," +
                                 std::to_string(p.at.y) + " " + std::to_string(p.at.w) + "x" +
                                 std::to_string(p.at.h) + " tint " + std::to_string(tint.g) + "/" +
                                 std::to_string(tint.a) + " flip " + std::to_string(flip));
                    scaledCopy(c, p.at, p.part ? &part : nullptr, tint, flip);
                }
}

TEST(SoftwareCopy, AnOpaqueFillIsSdlsWhereverItFalls) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        Stage s(format);
        s.background();
        const SDL_Color sky{120, 180, 240, 255};
        const SDL_Rect rows[] = {{0, 0, 64, 10}, {-5, 30, 100, 7}, {20, 44, 10, 20}};
        for (const SDL_Rect& r : rows) {
            fillOpaque(s.fast, r, sky);
            SDL_SetRenderDrawBlendMode(s.plain, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(s.plain, sky.r, sky.g, sky.b, 255);
            SDL_RenderFillRect(s.plain, &r);
        }
        // Under a clip rectangle, as the sky is above the ground.
        const SDL_Rect clip{10, 0, 30, 20}, band{0, 12, 64, 20};
        s.clip(&clip);
        fillOpaque(s.fast, band, {250, 10, 10, 255});
        SDL_SetRenderDrawColor(s.plain, 250, 10, 10, 255);
        SDL_RenderFillRect(s.plain, &band);
        EXPECT_EQ(s.differing(), 0) << SDL_GetPixelFormatName(format);
    }
}

TEST(SoftwareCopy, ACopyIntoATextureIsLeftToSdl) {
    Stage s(SDL_PIXELFORMAT_RGB888);
    SDL_Texture* a = s.picture(SDL_PIXELFORMAT_ARGB8888, 21, 13, 8, SDL_BLENDMODE_BLEND).first;
    SDL_Texture* target =
        SDL_CreateTexture(s.fast, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 32, 32);
    s.background();
    SDL_RenderFlush(s.fast);
    std::vector<Uint32> before(static_cast<Uint32*>(s.frame->pixels),
                               static_cast<Uint32*>(s.frame->pixels) + 64 * 48);
    ASSERT_EQ(SDL_SetRenderTarget(s.fast, target), 0);
    const SDL_Rect at{0, 0, 21, 13};
    renderCopy(s.fast, a, nullptr, &at);
    SDL_SetRenderTarget(s.fast, nullptr);
    SDL_RenderFlush(s.fast);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), static_cast<Uint32*>(s.frame->pixels)))
        << "the copy meant for the texture landed on the frame";
}

}  // namespace
