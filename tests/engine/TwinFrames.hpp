#pragma once
// Two software renderers on frames of one size and format: `fast` has its frame handed to the
// game's own copies (which go past SDL where they can), `plain` is SDL alone. Drawing the same on
// both and comparing the frames shows whether a copy made past SDL lands as SDL's would.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "render/software/SoftwareCopy.hpp"

namespace enginetest {

// Random pixels, with clear and opaque ones in runs and alone as pictures have them.
inline std::vector<Uint32> noise(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Uint32> out(n);
    for (auto& p : out) {
        p = random();
        const Uint32 pick = random() % 4;
        if (pick == 0) p &= 0x00FFFFFFu;
        if (pick == 1) p |= 0xFF000000u;
    }
    return out;
}

// The kinds of copy SDL makes differently: blended or not, from pictures with and without alpha,
// onto frames with and without it.
struct CopyKind {
    const char* what;
    Uint32 frameFormat, pictureFormat;
    SDL_BlendMode mode;
};
inline constexpr CopyKind copyKinds[] = {
    {"blended onto the window's pixels", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
     SDL_BLENDMODE_BLEND},
    {"blended onto a frame with alpha", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888,
     SDL_BLENDMODE_BLEND},
    {"opaque onto the window's pixels", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
     SDL_BLENDMODE_NONE},
    {"opaque onto a frame with alpha", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888,
     SDL_BLENDMODE_NONE},
    {"opaque in the window's own pixels", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888,
     SDL_BLENDMODE_NONE},
    {"opaque without alpha onto a frame with alpha", SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE},
    {"blended without alpha onto a frame with alpha", SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_BLEND},
};

struct TwinFrames {
    explicit TwinFrames(Uint32 frameFormat, int w = 64, int h = 48) {
        frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, frameFormat);
        reference = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, frameFormat);
        fast = SDL_CreateSoftwareRenderer(frame);
        plain = SDL_CreateSoftwareRenderer(reference);
        engine::setSoftwareFrame(fast, [this] { return frame; });
    }
    ~TwinFrames() {
        engine::clearSoftwareFrame(fast);
        SDL_DestroyRenderer(fast);
        SDL_DestroyRenderer(plain);
        SDL_FreeSurface(frame);
        SDL_FreeSurface(reference);
    }
    TwinFrames(const TwinFrames&) = delete;
    TwinFrames& operator=(const TwinFrames&) = delete;

    // The same picture on both renderers, readable where the copy can go past SDL.
    std::pair<SDL_Texture*, SDL_Texture*> picture(Uint32 format, int w, int h, unsigned seed,
                                                  SDL_BlendMode mode) {
        std::vector<Uint32> px = noise(std::size_t(w) * h, seed);
        SDL_Texture* a = engine::makeTexture(fast, format, w, h, px.data(), w * 4);
        SDL_Texture* b = SDL_CreateTexture(plain, format, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(b, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(a, mode);
        SDL_SetTextureBlendMode(b, mode);
        return {a, b};
    }
    void background() {
        for (SDL_Renderer* r : {fast, plain}) {
            SDL_SetRenderDrawColor(r, 40, 90, 160, 255);
            SDL_RenderClear(r);
        }
    }
    void clip(const SDL_Rect* rect) {
        for (SDL_Renderer* r : {fast, plain}) SDL_RenderSetClipRect(r, rect);
    }
    // Calls `f(pixel on the fast frame, pixel on SDL's)` for each pixel, alpha left out where
    // the frame has none.
    template <class F>
    void eachPixel(F f) {
        SDL_RenderFlush(fast);
        SDL_RenderFlush(plain);
        const Uint32 mask = frame->format->Amask ? 0xFFFFFFFFu : 0x00FFFFFFu;
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x) {
                auto at = [&](SDL_Surface* s) {
                    return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] & mask;
                };
                f(at(frame), at(reference));
            }
    }
    int differing() {
        int n = 0;
        eachPixel([&](Uint32 a, Uint32 b) { n += a != b; });
        return n;
    }
    // The largest difference in any channel (alpha too, where the frame has it).
    int worstChannel() {
        int worst = 0;
        eachPixel([&](Uint32 a, Uint32 b) {
            for (int shift = 0; shift < 32; shift += 8)
                worst =
                    std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
        });
        return worst;
    }

    SDL_Surface *frame, *reference;
    SDL_Renderer *fast, *plain;
};

}  // namespace enginetest
