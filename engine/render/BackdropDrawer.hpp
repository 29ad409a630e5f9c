#pragma once
// The backdrop of a frame: the sky and the renderers of the "Backdrop" layer, each drawn only above
// the rows that the ground and the nearer layers hide (the screen cover), copied from or drawn
// into the backdrop cache while it holds still.
#include <cstddef>
#include <vector>

#include <SDL.h>

#include "render/DrawKey.hpp"
#include "render/Gradient.hpp"
#include "render/ScreenCover.hpp"

namespace engine {

class BackdropCache;
class Camera;
class Renderer;
struct RenderContext;

class BackdropDrawer {
  public:
    // Draws the first `count` renderers of `order` (the backdrop) and the sky under them.
    void draw(RenderContext& ctx, BackdropCache& cache, const Camera* camera,
              const std::vector<Renderer*>& order, std::size_t count, int width, int height);

  private:
    void drawBackground(RenderContext& ctx, const Camera* camera);
    // The sky in software: runs of rows filled in each strip above what hides it (skyStrips_);
    // `plain` without a gradient.
    void drawSkyRows(SDL_Renderer* r, const Gradient& gradient, Color plain);
    void drawSkyBands(RenderContext& ctx, const Gradient& gradient);
    // Starts cover_ afresh with the rows hidden under solid ground drawn after the backdrop.
    void coverByGround(RenderContext& ctx, const std::vector<Renderer*>& order, std::size_t from);
    // Works out the rows each of the first `count` renderers is drawn in (hiddenFrom_) and the
    // sky's in each strip (skyStrips_), with what cover_ holds hidden already; returns the rows
    // the sky reaches in any strip.
    int coverBackdrop(RenderContext& ctx, const std::vector<Renderer*>& order, std::size_t count);

    int width_ = 0, height_ = 0;
    // Pixels across a strip of the screen that the ground hides rows of, and of the sky's fill:
    // wide rows fill faster into a frame cold in memory, even with a few more pixels in them.
    static constexpr int GroundStrip = 16, SkyStrip = 128;
    ScreenCover cover_;
    std::vector<int> skyStrips_;   // per strip of the sky, the rows it is drawn in
    std::vector<int> hiddenFrom_;  // per backdrop renderer, the rows it is drawn in
    DrawKey backdropKey_;  // kept between frames so describing the backdrop allocates nothing
    // The software renderer's sky: runs of rows of one colour, for this gradient and height.
    struct SkyRun {
        int top, rows;
        SDL_Color color;
    };
    std::vector<SkyRun> skyRows_;
    Gradient skyGradient_;
    Color skyPlain_;
    int skyHeight_ = 0;
};

}  // namespace engine
