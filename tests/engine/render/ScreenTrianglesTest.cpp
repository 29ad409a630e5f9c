// Triangles and quads that SDL's software renderer cannot take as they are: textured ones whose
// area times their texture's size passes its fixed point (it read outside the texture and
// crashed), corners far off the screen, and copies magnified so far that one texture pixel
// spans the screen. Each must still land on the screen as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "render/GeometryBatch.hpp"
#include "render/QuadDraw.hpp"
#include "render/ScreenTriangles.hpp"

using namespace engine;

namespace {

constexpr Uint32 Red = 0xFFFF0000u, Blue = 0xFF0000FFu, Black = 0xFF000000u;

// Every texture pixel says where it is: x in red and the high bits of blue, y in green and the
// rest of blue.
Uint32 placeColor(int x, int y) {
    return 0xFF000000u | Uint32(x & 0xFF) << 16 | Uint32(y & 0xFF) << 8 |
           Uint32((x >> 8) | (y >> 8) << 4);
}
void placeOf(Uint32 color, int& x, int& y) {
    x = int(color >> 16 & 0xFF) | int(color & 0x0F) << 8;
    y = int(color >> 8 & 0xFF) | int(color >> 4 & 0x0F) << 8;
}

Uint32 halvesColor(int x, int size) {
    return x < size / 2 ? Red : Blue;
}

// A software renderer drawing into a frame of its own, and a square texture: its left half red
// and its right half blue, or (`placed`) each pixel coloured by its place.
struct Frame {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    SDL_Texture* texture = nullptr;

    Frame(int w, int h, int textureSize, bool placed = false)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        std::vector<Uint32> pixels(std::size_t(textureSize) * textureSize);
        for (int y = 0; y < textureSize; ++y)
            for (int x = 0; x < textureSize; ++x)
                pixels[std::size_t(y) * textureSize + x] =
                    placed ? placeColor(x, y) : halvesColor(x, textureSize);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    textureSize, textureSize);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), textureSize * 4);
    }
    ~Frame() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32 at(int x, int y) {
        SDL_RenderFlush(renderer);
        return static_cast<Uint32*>(surface->pixels)[std::size_t(y) * (surface->pitch / 4) + x];
    }
};

// A quad given by its centre, half sizes and a turn in degrees, the texture across it once.
ScreenQuad turnedQuad(Vec2 center, Vec2 half, float degrees) {
    const float a = degrees * Deg2Rad, c = std::cos(a), s = std::sin(a);
    const Vec2 local[4] = {
        {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
    ScreenQuad q;
    for (int i = 0; i < 4; ++i)
        q.corner[i] = {center.x + local[i].x * c - local[i].y * s,
                       center.y + local[i].x * s + local[i].y * c};
    return q;
}

TEST(ScreenTriangles, LargeTexturedTrianglesAreDrawnFromTheirTexture) {
    // A 1024-pixel texture over a quad 1800 pixels across: in one piece past SDL's fixed point
    // from about 730 pixels on. Turned a little, so that it goes to SDL as triangles.
    const int size = 1024;
    const float half = 900, turn = 1;
    Frame f(2048, 2048, size, true);
    GeometryBatch batch;
    const ScreenQuad q = turnedQuad({1024, 1024}, {half, half}, turn);
    batch.quad(q.corner, q.uv, {255, 255, 255, 255});
    batch.draw(f.renderer, f.texture);
    // Across the quad, every sampled pixel is the texture's pixel at that place.
    const float a = turn * Deg2Rad, c = std::cos(a), s = std::sin(a);
    for (float u = 0.05f; u < 1; u += 0.1f)
        for (float v = 0.05f; v < 1; v += 0.1f) {
            const float lx = (u - 0.5f) * 2 * half, ly = (v - 0.5f) * 2 * half;
            const int sx = int(1024 + lx * c - ly * s), sy = int(1024 + lx * s + ly * c);
            int tx = 0, ty = 0;
            placeOf(f.at(sx, sy), tx, ty);
            SCOPED_TRACE(::testing::Message() << "at " << sx << "," << sy);
            EXPECT_NEAR(tx, u * size, 3);
            EXPECT_NEAR(ty, v * size, 3);
        }
    EXPECT_EQ(f.at(60, 60), Black);  // outside the quad
}

TEST(ScreenTriangles, CornersFarOffTheScreenAreCutToIt) {
    struct Case {
        float half;       // of a square around the screen's centre
        int textureSize;  // 0: a plain colour
    };
    // SDL takes a corner's place in its texture in whole texture pixels, so a textured quad is
    // checked where its halves are a few texture pixels away.
    for (const Case& c : {Case{1e5f, 0}, Case{1e9f, 0}, Case{2e4f, 1024}}) {
        SCOPED_TRACE(::testing::Message() << c.half << " across a texture of " << c.textureSize);
        Frame f(256, 128, std::max(c.textureSize, 2));
        GeometryBatch batch;
        const ScreenQuad q = turnedQuad({128, 64}, {c.half, c.half}, 0.5f);
        batch.quad(q.corner, q.uv, {255, 255, 255, 255});
        batch.draw(f.renderer, c.textureSize ? f.texture : nullptr);
        const Uint32 white = 0xFFFFFFFFu;
        EXPECT_EQ(f.at(0, 0), c.textureSize ? Red : white);
        EXPECT_EQ(f.at(255, 127), c.textureSize ? Blue : white);
    }
}

TEST(ScreenTriangles, WhatReachesSdlIsOnTheScreenAndWithinItsFixedPoint) {
    ScreenTriangles screen{1280, 720, 2048, 2048, true};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    auto vertex = [&](float x, float y, float u, float v) {
        vertices.push_back({{x, y}, {255, 255, 255, 255}, {u, v}});
        return int(vertices.size()) - 1;
    };
    // A screen-wide fan from a 2048-pixel texture, one corner far away, one not a number.
    int a = vertex(-5e8f, 300, 0, 0), b = vertex(1200, -40, 1, 0), c = vertex(900, 700, 1, 1);
    int d = vertex(std::nanf(""), 10, 0, 1);
    indices = {a, b, c, a, c, d};
    screen.fit(vertices, indices);
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const SDL_Vertex &p = vertices[std::size_t(indices[t])],
                         &q = vertices[std::size_t(indices[t + 1])],
                         &r = vertices[std::size_t(indices[t + 2])];
        for (const SDL_Vertex* v : {&p, &q, &r}) {
            EXPECT_GE(v->position.x, -0.01f);
            EXPECT_LE(v->position.x, 1280.01f);
            EXPECT_GE(v->position.y, -0.01f);
            EXPECT_LE(v->position.y, 720.01f);
        }
        EXPECT_TRUE(screen.fitsFixedPoint(p, q, r));
    }
}

TEST(ScreenTriangles, ACopyMagnifiedPastTheScreenStillShowsItsPixels) {
    // Two texture pixels across some ten million screen pixels, mirrored: the left of the
    // screen shows the texture's right half.
    Frame f(200, 100, 2);
    GeometryBatch batch;
    ScreenQuad q;
    const float half = 1e7f;
    q.corner[0] = {100 - half, 50 + half}, q.corner[1] = {100 + half, 50 + half};
    q.corner[2] = {100 + half, 50 - half}, q.corner[3] = {100 - half, 50 - half};
    for (Vec2& uv : q.uv) uv.x = 1 - uv.x;
    drawQuad(f.renderer, batch, f.texture, q, Color{});
    EXPECT_EQ(f.at(2, 50), Blue);
    EXPECT_EQ(f.at(197, 50), Red);
}

}  // namespace
