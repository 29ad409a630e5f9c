#pragma once
// The display's part of the frame loop: window events at the start of a frame (quit, resize,
// focus, fullscreen on F11 or Alt+Enter, pointer and key input handed on to the input sink) and,
// last in the frame, drawing: the backdrop, the world's renderers in order, then the passes the
// layers above add (the canvases) and the overlays.
#include <memory>
#include <string>
#include <vector>

#include "core/System.hpp"
#include "render/BackdropDrawer.hpp"
#include "render/Display.hpp"
#include "render/DrawKey.hpp"
#include "render/FrameCaches.hpp"
#include "render/FramePass.hpp"
#include "render/GraphicsOptions.hpp"
#include "render/RenderContext.hpp"
#include "render/WindowKeeper.hpp"

namespace engine {

class InputSink;
class Renderer;
class Camera;
class ScreenOverlay;

class RenderSystem : public System {
  public:
    RenderSystem(const GraphicsOptions& options, InputSink* input);
    ~RenderSystem() override;

    void beginFrame(Scene& scene) override;
    void render(Scene& scene) override;

    Display& display() { return display_; }
    // Draws one frame of `scene` now (tests, tools); false when nothing is drawn (headless).
    bool drawFrame(Scene& scene);
    bool saveScreenshot(const std::string& path) { return display_.saveScreenshot(path); }
    // Writes the screenshot the options ask for, of the last frame drawn; false (with a log line)
    // when it cannot be written. Otherwise the system writes it when it goes.
    bool writeRequestedScreenshot();
    TerrainTileCache& terrainTiles() { return caches_->tiles; }
    BackdropCache& backdrops() { return caches_->backdrops; }
    PictureLibrary& pictures() { return caches_->pictures; }
    FillCache& fills() { return caches_->fills; }
    // While on (a menu or paused screen), a frame that would look the same as the last one drawn
    // is not drawn again; the window keeps showing it.
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // Whether the next frame would differ from the last one drawn (a new frame's key is kept).
    bool frameChanged(Scene& scene);
    // Frames drawn and presented so far (the frame pacer learns what drawing one costs).
    long drawnFrames() const { return drawnFrames_; }
    // Drawn over everything and offered each event first; not owned.
    void addOverlay(ScreenOverlay* overlay) { overlays_.push_back(overlay); }
    // Drawn after the world, under the overlays, in the order added.
    void addPass(std::unique_ptr<FramePass> pass);

  private:
    void handleEvent(Scene& scene, const SDL_Event& e);
    void drawWorld(Scene& scene, const Camera* camera);
    void resetCaches();

    GraphicsOptions options_;
    bool screenshotWritten_ = false;
    Display display_;
    WindowKeeper window_;
    InputSink* input_;
    // After the display, so they go before the renderer that made their textures.
    std::unique_ptr<FrameCaches> caches_;
    std::vector<std::unique_ptr<FramePass>> passes_;
    BackdropDrawer backdrop_;
    RenderContext ctx_;
    std::vector<ScreenOverlay*> overlays_;
    bool skipUnchanged_ = false;
    bool redraw_ = true;  // the window lost its picture (exposed, resized, reset)
    long drawnFrames_ = 0;
    DrawKey frameKey_, lastFrameKey_;
};

}  // namespace engine
