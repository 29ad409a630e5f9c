#include "render/BackdropDrawer.hpp"

#include <algorithm>

#include "render/caches/BackdropCache.hpp"
#include "render/Camera.hpp"
#include "render/ColorUtil.hpp"
#include "render/RenderContext.hpp"
#include "render/Renderer.hpp"
#include "render/software/SoftwareCopy.hpp"
#include "render/SortingLayers.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"

namespace engine {

void BackdropDrawer::drawBackground(RenderContext& ctx, const Camera* camera) {
    SDL_Renderer* r = ctx.renderer;
    Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    SDL_Color c = toSdl(bg);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    if (camera && ctx.software)
        drawSkyRows(r, camera->backgroundGradient, bg);
    else if (!camera || camera->backgroundGradient.empty())
        SDL_RenderClear(r);
    else
        drawSkyBands(ctx, camera->backgroundGradient);
}

void BackdropDrawer::drawSkyRows(SDL_Renderer* r, const Gradient& g, Color plain) {
    // A full-screen gradient is costly to shade every frame in software, and a copy of it would
    // hold a screen's worth of pixels: each run of rows of one colour is a plain fill, about as
    // fast as copying them. The colours are worked out once per gradient and screen height.
    int w = width_, h = height_;
    if (h != skyHeight_ || g.times() != skyGradient_.times() ||
        g.colors() != skyGradient_.colors() || (g.empty() && plain != skyPlain_)) {
        skyRows_.clear();
        for (int y = 0; y < h; ++y) {
            SDL_Color k =
                toSdl(g.empty() ? plain : g.evaluate(h > 1 ? float(y) / float(h - 1) : 0));
            if (skyRows_.empty() || k.r != skyRows_.back().color.r ||
                k.g != skyRows_.back().color.g || k.b != skyRows_.back().color.b)
                skyRows_.push_back({y, 0, k});
            ++skyRows_.back().rows;
        }
        skyGradient_ = g;
        skyPlain_ = plain;
        skyHeight_ = h;
    }
    // Each run only in the strips the ground and the landscape leave open at its rows, side by
    // side strips that end alike in one fill.
    const int strips = int(skyStrips_.size());
    for (const SkyRun& run : skyRows_) {
        const int end = run.top + run.rows;
        for (int k = 0; k < strips;) {
            const int bottom = std::min(skyStrips_[std::size_t(k)], end);
            int next = k + 1;
            while (next < strips && std::min(skyStrips_[std::size_t(next)], end) == bottom) ++next;
            const int x = k * SkyStrip;
            if (bottom > run.top)
                fillOpaque(r, {x, run.top, std::min(next * SkyStrip, w) - x, bottom - run.top},
                           run.color);
            k = next;
        }
    }
}

void BackdropDrawer::drawSkyBands(RenderContext& ctx, const Gradient& g) {
    // A GPU shades colours across a triangle for free but pays for every texture read (much of
    // it when the GPU is emulated on the CPU): the sky is a band of two triangles per key.
    float w = float(width_), h = float(height_);
    GeometryBatch& b = ctx.batch;
    auto edge = [&](float t) {
        SDL_Color k = toSdl(g.evaluate(t));
        k.a = 255;
        b.vertex({0, t * h}, k);
        b.vertex({w, t * h}, k);
    };
    edge(0);
    for (float t : g.times())
        if (t > 0 && t < 1) edge(t);
    edge(1);
    for (int i = 0; i + 2 < int(b.vertexCount()); i += 2) {
        b.triangle(i, i + 1, i + 3);
        b.triangle(i, i + 3, i + 2);
    }
    b.draw(ctx.renderer, nullptr);
}

void BackdropDrawer::coverByGround(RenderContext& ctx, const std::vector<Renderer*>& order,
                                   std::size_t from) {
    // Ground is drawn right after the backdrop, in the "Terrain" layer.
    int terrainLayer = SortingLayers::index("Terrain");
    cover_.reset(width_, height_);
    for (std::size_t i = from;
         i < order.size() && SortingLayers::index(order[i]->sortingLayer) <= terrainLayer; ++i)
        if (auto* ground = dynamic_cast<TerrainRenderer*>(order[i]))
            ground->coverScreen(ctx, cover_, GroundStrip);
}

void BackdropDrawer::draw(RenderContext& ctx, BackdropCache& cache, const Camera* camera,
                          const std::vector<Renderer*>& order, std::size_t count, int width,
                          int height) {
    width_ = width;
    height_ = height;
    BackdropCache::Use use = BackdropCache::Use::DrawDirect;
    coverByGround(ctx, order, count);
    // The sky alone is cheaper to draw than to copy.
    if (count > 0) {
        DrawKey& key = backdropKey_;
        key.clear();
        key.look.add(width_);
        key.look.add(height_);
        if (camera) {
            key.look.add(camera->backgroundColor);
            for (float t : camera->backgroundGradient.times()) key.look.add(t);
            for (Color c : camera->backgroundGradient.colors()) key.look.add(c);
        }
        for (std::size_t i = 0; i < count; ++i) order[i]->describe(ctx, key);
        use = cache.begin(key, width_, height_, cover_.hiddenFrom());
    }
    if (use == BackdropCache::Use::Copied) return;
    // Drawn onto the screen (a backdrop in parallax moves every frame), each strip of the screen
    // is drawn only above the ground there: under a sloping ground a third or more of the screen
    // that the sky and each landscape layer would fill for nothing (a GPU emulated on the CPU, as
    // in a browser, pays for every pixel). Into the cache, all the rows it holds (a few more than
    // that), since the ground may move a little; but what a nearer layer hides is hidden in the
    // cached picture too.
    if (use != BackdropCache::Use::DrawDirect) cover_.reset(width_, height_);
    int skyRows = coverBackdrop(ctx, order, count);
    auto clipAbove = [&](int rows) {
        SDL_Rect above{0, 0, width_, rows};
        SDL_RenderSetClipRect(ctx.renderer, rows < height_ ? &above : nullptr);
    };
    if (skyRows > 0) {
        clipAbove(skyRows);
        drawBackground(ctx, camera);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (hiddenFrom_[i] <= 0) continue;
        clipAbove(hiddenFrom_[i]);
        order[i]->draw(ctx);
        ctx.batch.clear();
    }
    SDL_RenderSetClipRect(ctx.renderer, nullptr);
    if (use == BackdropCache::Use::DrawInto) cache.finish();
}

int BackdropDrawer::coverBackdrop(RenderContext& ctx, const std::vector<Renderer*>& order,
                                  std::size_t count) {
    // From the nearest layer back: each is drawn only above the rows that the ones in front of
    // it (and the ground) hide, the sky above all of them.
    hiddenFrom_.resize(count);
    for (std::size_t i = count; i-- > 0;) {
        hiddenFrom_[i] = cover_.hiddenFrom();
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(order[i]))
            sprite->coverScreen(ctx, cover_);
    }
    const int w = width_;
    skyStrips_.clear();
    for (int x = 0; x < w; x += SkyStrip)
        skyStrips_.push_back(cover_.hiddenFrom(x, std::min(x + SkyStrip, w)));
    return cover_.hiddenFrom();
}

}  // namespace engine
