#include "render/RenderSystem.hpp"

#include "core/Engine.hpp"
#include "core/Scene.hpp"
#include "fx/ParticleCanvas.hpp"
#include "platform/FileTransfer.hpp"
#include "render/Camera.hpp"
#include "render/ColorUtil.hpp"
#include "render/FieldFingerprint.hpp"
#include "render/FillCache.hpp"
#include "render/PictureLibrary.hpp"
#include "render/RenderOrder.hpp"
#include "render/Renderer.hpp"
#include "render/ScreenOverlay.hpp"
#include "render/SoftwareCopy.hpp"
#include "render/SortingLayers.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TerrainRenderer.hpp"
#include "render/TerrainTileCache.hpp"
#include "ui/Graphic.hpp"
#include "ui/TextCache.hpp"
#include "ui/UIInputSystem.hpp"
#include "ui/UILayout.hpp"

namespace engine {

namespace {
void describeGraphic(Graphic& graphic, const UINode& node, DrawKey& key) {
    key.look.add(&graphic);
    FieldFingerprint fields(key.look);
    graphic.fields(fields);
    key.look.add(graphic.drawColor());
    key.look.add(node.rectMin);
    key.look.add(node.rectSize);
    key.look.add(node.toScreen);
    key.look.add(node.clipped);
    if (node.clipped) key.look.add(node.clip);
}
}  // namespace

RenderSystem::RenderSystem(const GraphicsOptions& options, UIInputSystem* input)
    : options_(options), display_(options), input_(input) {
    // What the window was opened with is what a later change is measured against (and the size
    // full screen comes back to).
    remembered_.width = options.width;
    remembered_.height = options.height;
    remembered_.fullscreen = options.fullscreen;
    resetCaches();
}

RenderSystem::~RenderSystem() {
    rememberWindow(true);
    if (!screenshotWritten_) writeRequestedScreenshot();
    // Textures go before the renderer that made them.
    particleCanvas_.reset();
    fills_.reset();
    backdrops_.reset();
    tiles_.reset();
    texts_.reset();
    pictures_.reset();
}

bool RenderSystem::writeRequestedScreenshot() {
    if (options_.screenshotPath.empty()) return true;
    screenshotWritten_ = true;
    return display_.saveScreenshot(options_.screenshotPath);
}

void RenderSystem::rememberWindow(bool always) {
    SDL_Window* window = display_.window();
    if (options_.windowSettingsFile.empty() || !window) return;
    WindowSettings now = remembered_;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    now.fullscreen = full;
    // Full screen keeps the size the window had before, to come back to.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (!full && w >= WindowSettings::MinSize && h >= WindowSettings::MinSize &&
        w <= WindowSettings::MaxSize && h <= WindowSettings::MaxSize) {
        now.width = w;
        now.height = h;
    }
    if (now == remembered_ && !always) return;
    if (now.save(options_.windowSettingsFile)) remembered_ = now;
}

void RenderSystem::resetCaches() {
    particleCanvas_.reset();
    fills_.reset();
    backdrops_.reset();
    tiles_.reset();
    texts_.reset();
    pictures_.reset();
    SDL_RendererInfo info{};
    ctx_.software = display_.renderer() && SDL_GetRendererInfo(display_.renderer(), &info) == 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    pictures_ = std::make_unique<PictureLibrary>(display_.renderer(), ctx_.software);
    texts_ = std::make_unique<TextCache>(display_.renderer());
    tiles_ = std::make_unique<TerrainTileCache>(display_.renderer());
    backdrops_ = std::make_unique<BackdropCache>(display_.renderer());
    fills_ = std::make_unique<FillCache>(display_.renderer());
    ctx_.fills = fills_.get();
    particleCanvas_ = std::make_unique<ParticleCanvas>(display_.renderer());
    ctx_.particleCanvas = particleCanvas_.get();
    ctx_.renderer = display_.renderer();
    ctx_.pictures = pictures_.get();
    ctx_.texts = texts_.get();
    ctx_.terrainTiles = tiles_.get();
}

void RenderSystem::beginFrame(Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(scene, e);
}

void RenderSystem::handleEvent(Scene& scene, const SDL_Event& e) {
    Engine* engine = Engine::current();
    switch (e.type) {
        case SDL_QUIT:
            if (engine) engine->requestQuit();
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) display_.refreshSize();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) rememberWindow();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redraw_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && engine)
                engine->focusChanged(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && engine) engine->focusChanged(false);
            return;
        case SDL_DROPFILE:
            if (e.drop.file) platform::fileGiven(e.drop.file);
            SDL_free(e.drop.file);
            return;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            resetCaches();
            redraw_ = true;
            return;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 ||
                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                if (!e.key.repeat) display_.toggleFullscreen();
                rememberWindow();
                return;
            }
            break;
        default:
            break;
    }
    for (ScreenOverlay* overlay : overlays_)
        if (overlay->handleEvent(e)) return;
    if (input_) input_->handleEvent(scene, e);
}

void RenderSystem::render(Scene& scene) {
    if (skipUnchanged_ && !frameChanged(scene)) return;
    drawFrame(scene);
}

bool RenderSystem::frameChanged(Scene& scene) {
    if (!display_.renderer()) return false;
    int w = display_.width(), h = display_.height();
    const Camera* camera = Camera::main(scene);
    ctx_.view = camera ? camera->view(w, h) : CameraView::make({0, 0}, 5, w, h);
    DrawKey& key = frameKey_;
    key.clear();
    key.look.add(w);
    key.look.add(h);
    if (camera) {
        key.look.add(camera->backgroundColor);
        for (float t : camera->backgroundGradient.times()) key.look.add(t);
        for (Color c : camera->backgroundGradient.colors()) key.look.add(c);
    }
    for (Renderer* r : scene.service<RenderOrder>().current()) r->describe(ctx_, key);
    auto& layout = scene.service<UILayout>();
    layout.compute(w, h);
    for (const auto& item : layout.drawList()) describeGraphic(*item.graphic, *item.node, key);
    for (ScreenOverlay* overlay : overlays_) overlay->describe(key);
    // Pictures still being made will replace their stand-ins.
    if (pictures_->busy()) key.cacheable = false;
    bool changed = redraw_ || !key.matches(lastFrameKey_, 0.01f);
    std::swap(frameKey_, lastFrameKey_);
    redraw_ = false;
    return changed;
}

bool RenderSystem::drawFrame(Scene& scene) {
    SDL_Renderer* r = display_.renderer();
    if (!r) return false;
    int w = display_.width(), h = display_.height();
    const Camera* camera = Camera::main(scene);
    ctx_.view = camera ? camera->view(w, h) : CameraView::make({0, 0}, 5, w, h);
    drawWorld(scene, camera);
    drawCanvases(scene);
    for (ScreenOverlay* overlay : overlays_) {
        overlay->draw(ctx_, w, h);
        ctx_.batch.clear();
    }
    texts_->sweep();
    pictures_->endFrame();
    tiles_->endFrame();
    fills_->endFrame();
    particleCanvas_->endFrame();
    display_.present();
    ++drawnFrames_;
    return true;
}

void RenderSystem::drawBackground(const Camera* camera) {
    SDL_Renderer* r = display_.renderer();
    Color bg = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    SDL_Color c = toSdl(bg);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    if (camera && ctx_.software)
        drawSkyRows(camera->backgroundGradient, bg);
    else if (!camera || camera->backgroundGradient.empty())
        SDL_RenderClear(r);
    else
        drawSkyBands(camera->backgroundGradient);
}

void RenderSystem::drawSkyRows(const Gradient& g, Color plain) {
    // A full-screen gradient is costly to shade every frame in software, and a copy of it would
    // hold a screen's worth of pixels: each run of rows of one colour is a plain fill, about as
    // fast as copying them. The colours are worked out once per gradient and screen height.
    SDL_Renderer* r = display_.renderer();
    int w = display_.width(), h = display_.height();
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

void RenderSystem::drawSkyBands(const Gradient& g) {
    // A GPU shades colours across a triangle for free but pays for every texture read (much of
    // it when the GPU is emulated on the CPU): the sky is a band of two triangles per key.
    float w = float(display_.width()), h = float(display_.height());
    GeometryBatch& b = ctx_.batch;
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
    b.draw(display_.renderer(), nullptr);
}

void RenderSystem::drawWorld(Scene& scene, const Camera* camera) {
    const std::vector<Renderer*>& order = scene.service<RenderOrder>().current();
    int backdropLayer = SortingLayers::index("Backdrop");
    std::size_t backdrop = 0;
    while (backdrop < order.size() &&
           SortingLayers::index(order[backdrop]->sortingLayer) <= backdropLayer)
        ++backdrop;
    drawBackdrop(camera, order, backdrop);
    for (std::size_t i = backdrop; i < order.size(); ++i) {
        order[i]->draw(ctx_);
        ctx_.batch.clear();
    }
}

void RenderSystem::coverByGround(const std::vector<Renderer*>& order, std::size_t from) {
    // Ground is drawn right after the backdrop, in the "Terrain" layer.
    int terrainLayer = SortingLayers::index("Terrain");
    cover_.reset(display_.width(), display_.height());
    for (std::size_t i = from;
         i < order.size() && SortingLayers::index(order[i]->sortingLayer) <= terrainLayer; ++i)
        if (auto* ground = dynamic_cast<TerrainRenderer*>(order[i]))
            ground->coverScreen(ctx_, cover_, GroundStrip);
}

void RenderSystem::drawBackdrop(const Camera* camera, const std::vector<Renderer*>& order,
                                std::size_t count) {
    BackdropCache::Use use = BackdropCache::Use::DrawDirect;
    coverByGround(order, count);
    // The sky alone is cheaper to draw than to copy.
    if (count > 0) {
        DrawKey& key = backdropKey_;
        key.clear();
        key.look.add(display_.width());
        key.look.add(display_.height());
        if (camera) {
            key.look.add(camera->backgroundColor);
            for (float t : camera->backgroundGradient.times()) key.look.add(t);
            for (Color c : camera->backgroundGradient.colors()) key.look.add(c);
        }
        for (std::size_t i = 0; i < count; ++i) order[i]->describe(ctx_, key);
        use = backdrops_->begin(key, display_.width(), display_.height(), cover_.hiddenFrom());
    }
    if (use == BackdropCache::Use::Copied) return;
    // Drawn onto the screen (a backdrop in parallax moves every frame), each strip of the screen
    // is drawn only above the ground there: under a sloping ground a third or more of the screen
    // that the sky and each landscape layer would fill for nothing (a GPU emulated on the CPU, as
    // in a browser, pays for every pixel). Into the cache, all the rows it holds (a few more than
    // that), since the ground may move a little; but what a nearer layer hides is hidden in the
    // cached picture too.
    if (use != BackdropCache::Use::DrawDirect) cover_.reset(display_.width(), display_.height());
    int skyRows = coverBackdrop(order, count);
    auto clipAbove = [&](int rows) {
        SDL_Rect above{0, 0, display_.width(), rows};
        SDL_RenderSetClipRect(ctx_.renderer, rows < display_.height() ? &above : nullptr);
    };
    if (skyRows > 0) {
        clipAbove(skyRows);
        drawBackground(camera);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (hiddenFrom_[i] <= 0) continue;
        clipAbove(hiddenFrom_[i]);
        order[i]->draw(ctx_);
        ctx_.batch.clear();
    }
    SDL_RenderSetClipRect(ctx_.renderer, nullptr);
    if (use == BackdropCache::Use::DrawInto) backdrops_->finish();
}

int RenderSystem::coverBackdrop(const std::vector<Renderer*>& order, std::size_t count) {
    // From the nearest layer back: each is drawn only above the rows that the ones in front of
    // it (and the ground) hide, the sky above all of them.
    hiddenFrom_.resize(count);
    for (std::size_t i = count; i-- > 0;) {
        hiddenFrom_[i] = cover_.hiddenFrom();
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(order[i]))
            sprite->coverScreen(ctx_, cover_);
    }
    const int w = display_.width();
    skyStrips_.clear();
    for (int x = 0; x < w; x += SkyStrip)
        skyStrips_.push_back(cover_.hiddenFrom(x, std::min(x + SkyStrip, w)));
    return cover_.hiddenFrom();
}

void RenderSystem::drawCanvases(Scene& scene) {
    SDL_Renderer* r = display_.renderer();
    auto& layout = scene.service<UILayout>();
    layout.compute(display_.width(), display_.height());
    bool clipping = false;
    for (const auto& item : layout.drawList()) {
        if (item.node->clipped) {
            SDL_RenderSetClipRect(r, &item.node->clip);
            clipping = true;
        } else if (clipping) {
            SDL_RenderSetClipRect(r, nullptr);
            clipping = false;
        }
        item.graphic->draw(ctx_, *item.node);
        ctx_.batch.clear();
    }
    if (clipping) SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace engine
