#pragma once
// Comparing drawn frames (XRGB pixels, row by row) where things may land up to a pixel apart.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace enginetest {

using Frame = std::vector<Uint32>;

// What `r` shows, as XRGB pixels.
inline Frame readFrame(SDL_Renderer* r, int w, int h) {
    Frame px(std::size_t(w) * h);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, px.data(), w * 4);
    for (auto& p : px) p &= 0xFFFFFF;
    return px;
}

// Pixels that differ at all.
inline int differing(const Frame& a, const Frame& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// The largest difference in any colour channel of any pixel.
inline int worstChannel(const Frame& a, const Frame& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            worst = std::max(worst,
                             std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
    return worst;
}

// Equal give or take `shades` in each channel.
inline bool alike(Uint32 a, Uint32 b, int shades = 6) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > shades) return false;
    return true;
}

// Pixels of `b` found neither at the same place in `a` nor one pixel beside or above or below
// (give or take `shades`): something moved by up to a pixel passes, a gap or a misplaced part
// shows.
inline int differingBeyondAPixel(const Frame& a, const Frame& b, int w, int h, int shades = 6) {
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 p = b[std::size_t(y) * w + x];
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                    near = alike(a[std::size_t(sy) * w + sx], p, shades);
                }
            n += !near;
        }
    return n;
}

}  // namespace enginetest
