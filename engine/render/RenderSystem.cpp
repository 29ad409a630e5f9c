/*
 * Runs the display's two turns in a frame: polled events are routed at its start, and the picture
 * is drawn at its end. Both turns share one render context, whose cache pointers and software flag
 * are refreshed whenever the caches are rebuilt. With skipping on, a key describing the coming
 * picture is compared with the previous key before anything is drawn. Drawing goes from backdrop
 * to world renderers, passes and overlays, then presents.
 */
#include "render/RenderSystem.hpp"

#include "core/Assert.hpp"
#include "core/Scene.hpp"
#include "render/Camera.hpp"
#include "render/InputSink.hpp"
#include "render/RenderOrder.hpp"
#include "render/Renderer.hpp"
#include "render/ScreenOverlay.hpp"
#include "render/SortingLayers.hpp"

namespace engine {

RenderSystem::RenderSystem(const GraphicsOptions& options, InputSink* input)
    : options_(options), display_(options), window_(options), input_(input) {
    resetCaches();
}

RenderSystem::~RenderSystem() {
    window_.remember(display_, true);
    if (!screenshotWritten_) writeRequestedScreenshot();
}

bool RenderSystem::writeRequestedScreenshot() {
    if (options_.screenshotPath.empty()) return true;
    // Set before saving, so a failed attempt is not repeated by the destructor.
    screenshotWritten_ = true;
    return display_.saveScreenshot(options_.screenshotPath);
}

void RenderSystem::addPass(std::unique_ptr<FramePass> pass) {
    TT_ASSERT(pass != nullptr, "make the pass before adding it to the display");
    // A pass added late missed the constructor's reset, so it gets the current context here.
    pass->resetCaches(ctx_);
    passes_.push_back(std::move(pass));
}

void RenderSystem::resetCaches() {
    // The old caches go before new ones are built; assigning over them would keep both sets alive
    // for a while.
    caches_.reset();
    SDL_RendererInfo info{};
    ctx_.software = display_.renderer() && SDL_GetRendererInfo(display_.renderer(), &info) == 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    ctx_.renderer = display_.renderer();
    caches_ = std::make_unique<FrameCaches>(display_.renderer(), ctx_.software);
    caches_->putInto(ctx_);
    // Passes come last, because by now the context points into the new caches.
    for (auto& pass : passes_) pass->resetCaches(ctx_);
}

void RenderSystem::beginFrame(Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(scene, e);
}

void RenderSystem::handleEvent(Scene& scene, const SDL_Event& e) {
    if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
        resetCaches();
        redraw_ = true;
        return;
    }
    // The first taker ends the routing: window, then overlays in the order added, then the input
    // sink.
    if (window_.handleEvent(e, display_, redraw_)) return;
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
    for (auto& pass : passes_) pass->describe(scene, ctx_, key, w, h);
    for (ScreenOverlay* overlay : overlays_) overlay->describe(key);
    // Pictures still being made will replace their stand-ins.
    if (caches_->pictures.busy()) key.cacheable = false;
    // A true answer must be followed by a draw: the swap stores the new key and the redraw request
    // is dropped, so asking again may give false.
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
    for (auto& pass : passes_) pass->draw(scene, ctx_, w, h);
    for (ScreenOverlay* overlay : overlays_) {
        overlay->draw(ctx_, w, h);
        // The batch is shared scratch, so leftovers must not reach the next drawer.
        ctx_.batch.clear();
    }
    for (auto& pass : passes_) pass->endFrame();
    caches_->endFrame();
    display_.present();
    ++drawnFrames_;
    return true;
}

void RenderSystem::drawWorld(Scene& scene, const Camera* camera) {
    const std::vector<Renderer*>& order = scene.service<RenderOrder>().current();
    int backdropLayer = SortingLayers::index("Backdrop");
    std::size_t backdrop = 0;
    // The order is sorted by layer, so backdrop renderers form a prefix: with layer indices 0, 0,
    // 1 and a backdrop index of 0, the count stops at 2 and the loop below starts there.
    while (backdrop < order.size() &&
           SortingLayers::index(order[backdrop]->sortingLayer) <= backdropLayer)
        ++backdrop;
    backdrop_.draw(ctx_, caches_->backdrops, camera, order, backdrop, display_.width(),
                   display_.height());
    for (std::size_t i = backdrop; i < order.size(); ++i) {
        order[i]->draw(ctx_);
        ctx_.batch.clear();
    }
}

}  // namespace engine
