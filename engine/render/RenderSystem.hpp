#pragma once
// The display's part of the frame loop: window events at the start of a frame (quit, resize,
// focus, fullscreen on F11 or Alt+Enter, pointer and key input handed to the UI input system) and,
// last in the frame, drawing: the camera's background, the world's renderers in order, then the
// canvases.
#include <memory>
#include <string>
#include <vector>

#include "core/System.hpp"
#include "platform/WindowSettings.hpp"
#include "render/Display.hpp"
#include "render/DrawKey.hpp"
#include "render/Gradient.hpp"
#include "render/GraphicsOptions.hpp"
#include "render/RenderContext.hpp"
#include "render/ScreenCover.hpp"
#include "render/caches/BackdropCache.hpp"

namespace engine {

class UIInputSystem;
class PictureLibrary;
class TextCache;
class TerrainTileCache;
class FillCache;
class ParticleCanvas;
class Renderer;
class Camera;
class ScreenOverlay;

class RenderSystem : public System {
  public:
    RenderSystem(const GraphicsOptions& options, UIInputSystem* input);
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
    TerrainTileCache& terrainTiles() { return *tiles_; }
    BackdropCache& backdrops() { return *backdrops_; }
    PictureLibrary& pictures() { return *pictures_; }
    FillCache& fills() { return *fills_; }
    // While on (a menu or paused screen), a frame that would look the same as the last one drawn
    // is not drawn again; the window keeps showing it.
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // Whether the next frame would differ from the last one drawn (a new frame's key is kept).
    bool frameChanged(Scene& scene);
    // Frames drawn and presented so far (the frame pacer learns what drawing one costs).
    long drawnFrames() const { return drawnFrames_; }
    // Drawn over everything and offered each event first; not owned.
    void addOverlay(ScreenOverlay* overlay) { overlays_.push_back(overlay); }

  private:
    void handleEvent(Scene& scene, const SDL_Event& e);
    // Writes the window's size and full-screen state where the options say, when they changed
    // (or `always`: at exit, so a window opened at a size of --size is remembered at it too).
    void rememberWindow(bool always = false);
    void drawBackground(const Camera* camera);
    // The sky in software: runs of rows filled in each strip above what hides it (skyStrips_);
    // `plain` without a gradient.
    void drawSkyRows(const Gradient& gradient, Color plain);
    void drawSkyBands(const Gradient& gradient);
    void drawWorld(Scene& scene, const Camera* camera);
    void drawBackdrop(const Camera* camera, const std::vector<Renderer*>& order, std::size_t count);
    // Starts cover_ afresh with the rows hidden under solid ground drawn after the backdrop.
    void coverByGround(const std::vector<Renderer*>& order, std::size_t from);
    // Works out the rows each of the first `count` renderers is drawn in (hiddenFrom_) and the
    // sky's in each strip (skyStrips_), with what cover_ holds hidden already; returns the rows
    // the sky reaches in any strip.
    int coverBackdrop(const std::vector<Renderer*>& order, std::size_t count);
    void drawCanvases(Scene& scene);
    void resetCaches();

    GraphicsOptions options_;
    bool screenshotWritten_ = false;
    Display display_;
    UIInputSystem* input_;
    std::unique_ptr<PictureLibrary> pictures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<TerrainTileCache> tiles_;
    std::unique_ptr<BackdropCache> backdrops_;
    std::unique_ptr<FillCache> fills_;
    std::unique_ptr<ParticleCanvas> particleCanvas_;
    // Pixels across a strip of the screen that the ground hides rows of, and of the sky's fill:
    // wide rows fill faster into a frame cold in memory, even with a few more pixels in them.
    static constexpr int GroundStrip = 16, SkyStrip = 128;
    ScreenCover cover_;
    std::vector<int> skyStrips_;   // per strip of the sky, the rows it is drawn in
    std::vector<int> hiddenFrom_;  // per backdrop renderer, the rows it is drawn in
    DrawKey backdropKey_;  // kept between frames so describing the backdrop allocates nothing
    RenderContext ctx_;
    // The software renderer's sky: runs of rows of one colour, for this gradient and height.
    struct SkyRun {
        int top, rows;
        SDL_Color color;
    };
    std::vector<SkyRun> skyRows_;
    Gradient skyGradient_;
    Color skyPlain_;
    int skyHeight_ = 0;
    std::vector<ScreenOverlay*> overlays_;
    bool skipUnchanged_ = false;
    bool redraw_ = true;  // the window lost its picture (exposed, resized, reset)
    long drawnFrames_ = 0;
    DrawKey frameKey_, lastFrameKey_;
    WindowSettings remembered_;
};

}  // namespace engine
