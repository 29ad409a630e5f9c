#include "render/ScreenTriangles.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far past the screen a corner may lie and still be given to SDL as it is. SDL doubles
// coordinates for its fixed point and multiplies two of them: 8192 plus twice this, doubled
// and squared twice over, stays well inside 2^31.
constexpr float Reach = 1024;
// A quarter of 2^31, for SDL's rounding of corners to its half-pixel grid.
constexpr double FixedPointRange = double(1 << 29);
// Halvings enough for a full 8192-pixel screen from an 8192-pixel texture, with room to spare.
constexpr int MostHalvings = 40;

// In double: a corner a billion pixels away leaves a float no bits for the screen's pixels.
SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, double t) {
    auto along = [t](float x, float y) { return float(double(x) + (double(y) - double(x)) * t); };
    auto channel = [t](Uint8 x, Uint8 y) {
        return Uint8(std::lround(double(x) + (double(y) - double(x)) * t));
    };
    SDL_Vertex v;
    v.position = {along(a.position.x, b.position.x), along(a.position.y, b.position.y)};
    v.tex_coord = {along(a.tex_coord.x, b.tex_coord.x), along(a.tex_coord.y, b.tex_coord.y)};
    v.color = {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g),
               channel(a.color.b, b.color.b), channel(a.color.a, b.color.a)};
    return v;
}

bool finite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
           std::isfinite(v.tex_coord.x) && std::isfinite(v.tex_coord.y);
}

// The part of a convex polygon on the inner side of one edge of the screen: `inside` says how
// far a vertex is in (>= 0 on the screen's side).
template <class Inside>
std::vector<SDL_Vertex> cut(const std::vector<SDL_Vertex>& poly, Inside inside) {
    std::vector<SDL_Vertex> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const SDL_Vertex& a = poly[i];
        const SDL_Vertex& b = poly[(i + 1) % poly.size()];
        double da = inside(a), db = inside(b);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(mix(a, b, da / (da - db)));
    }
    return out;
}

double doubledArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::abs(double(b.position.x - a.position.x) * double(c.position.y - a.position.y) -
                    double(b.position.y - a.position.y) * double(c.position.x - a.position.x));
}
}  // namespace

bool ScreenTriangles::nearScreen(const SDL_Vertex& v) const {
    return v.position.x >= -Reach && v.position.y >= -Reach &&
           v.position.x <= float(width) + Reach && v.position.y <= float(height) + Reach;
}

bool ScreenTriangles::fitsFixedPoint(const SDL_Vertex& a, const SDL_Vertex& b,
                                     const SDL_Vertex& c) const {
    if (!software || textureWidth <= 0 || textureHeight <= 0) return true;
    // SDL multiplies a corner's texel by the triangle's area, both in its fixed point (the
    // area counted in quarter pixels).
    double texel = 0;
    for (const SDL_Vertex* v : {&a, &b, &c})
        texel = std::max({texel, std::abs(double(v->tex_coord.x)) * textureWidth,
                          std::abs(double(v->tex_coord.y)) * textureHeight});
    return 4 * doubledArea(a, b, c) * (texel + 1) < FixedPointRange;
}

void ScreenTriangles::add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                          std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                          int depth) const {
    if (depth < MostHalvings && !fitsFixedPoint(a, b, c)) {
        // Halved across its longest side, the split keeps both halves well shaped.
        auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
            return std::hypot(q.position.x - p.position.x, q.position.y - p.position.y);
        };
        float ab = length(a, b), bc = length(b, c), ca = length(c, a);
        if (ab >= bc && ab >= ca) {
            SDL_Vertex m = mix(a, b, 0.5);
            add(a, m, c, vertices, indices, depth + 1), add(m, b, c, vertices, indices, depth + 1);
        } else if (bc >= ca) {
            SDL_Vertex m = mix(b, c, 0.5);
            add(a, b, m, vertices, indices, depth + 1), add(a, m, c, vertices, indices, depth + 1);
        } else {
            SDL_Vertex m = mix(c, a, 0.5);
            add(a, b, m, vertices, indices, depth + 1), add(m, b, c, vertices, indices, depth + 1);
        }
        return;
    }
    const int base = int(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void ScreenTriangles::fit(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) const {
    auto corner = [&](std::size_t i) -> const SDL_Vertex* {
        int k = indices[i];
        return k >= 0 && std::size_t(k) < vertices.size() ? &vertices[std::size_t(k)] : nullptr;
    };
    auto ready = [&](std::size_t t) {
        const SDL_Vertex *a = corner(t), *b = corner(t + 1), *c = corner(t + 2);
        return a && b && c && finite(*a) && finite(*b) && finite(*c) && nearScreen(*a) &&
               nearScreen(*b) && nearScreen(*c) && fitsFixedPoint(*a, *b, *c);
    };
    bool allReady = indices.size() % 3 == 0;
    for (std::size_t t = 0; allReady && t + 2 < indices.size(); t += 3) allReady = ready(t);
    if (allReady) return;
    std::vector<SDL_Vertex> outVertices;
    std::vector<int> outIndices;
    const double w = width, h = height;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const SDL_Vertex *a = corner(t), *b = corner(t + 1), *c = corner(t + 2);
        if (!a || !b || !c || !finite(*a) || !finite(*b) || !finite(*c)) continue;
        std::vector<SDL_Vertex> poly{*a, *b, *c};
        if (!nearScreen(*a) || !nearScreen(*b) || !nearScreen(*c)) {
            poly = cut(poly, [](const SDL_Vertex& v) { return double(v.position.x); });
            poly = cut(poly, [w](const SDL_Vertex& v) { return w - double(v.position.x); });
            poly = cut(poly, [](const SDL_Vertex& v) { return double(v.position.y); });
            poly = cut(poly, [h](const SDL_Vertex& v) { return h - double(v.position.y); });
        }
        for (std::size_t i = 1; i + 1 < poly.size(); ++i)
            add(poly[0], poly[i], poly[i + 1], outVertices, outIndices, 0);
    }
    vertices = std::move(outVertices);
    indices = std::move(outIndices);
}

}  // namespace engine
