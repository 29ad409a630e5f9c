#pragma once
// Draws a picture on its object. Scene fields: "picture" (content/art name), "color" (tint, =
// white), "flipX", "flipY", "size" (world units; [0, 0] = the picture's own size), "pivot" ([-1,
// -1] = the picture's pivot), plus the Renderer fields.
#include <string>
#include <vector>

#include "core/Registry.hpp"
#include "core/TransformStamp.hpp"
#include "render/ColorUtil.hpp"
#include "render/Renderer.hpp"
#include "render/caches/PictureTiles.hpp"

namespace engine {

struct ScreenQuad;
struct Picture;
class ScreenCover;

class SpriteRenderer : public Renderer {
    TT_COMPONENT(SpriteRenderer)
  public:
    void fields(FieldVisitor& v) override;
    void draw(RenderContext& ctx) override;
    void describe(RenderContext& ctx, DrawKey& key) override;

    std::string picture;
    Color color;
    bool flipX = false, flipY = false;
    Vec2 size{0, 0};
    Vec2 pivot{-1, -1};

    // Before this frame's draw, in order from the nearest backdrop layer back: notes which of
    // this sprite's tiles `cover` already hides (the draw leaves those rows out) and adds the
    // rows the sprite paints opaque. Only a landscape drawn from tiles covers anything.
    void coverScreen(RenderContext& ctx, ScreenCover& cover);

  private:
    // A landscape-wide picture drawn straight at its size: copied from columns of tiles.
    struct Landscape {
        int x = 0, y = 0;  // top-left on the screen
        int width = 0, height = 0;
        bool mirrored = false;
        int first = 0, last = -1;  // the columns on the screen
    };
    bool landscapeAt(const RenderContext& ctx, const ScreenQuad& q, Landscape& at);
    PictureTiles::Key tileKey(const Landscape& at, int column) const {
        return {picture, at.width, at.mirrored, column, packRgba(toSdl(color))};
    }
    bool drawLandscape(RenderContext& ctx, const ScreenQuad& q);
    // Whether every column on the screen is made at the drawn width (`make`: starting those
    // that are not, once the width has held for a few frames).
    bool columnsMade(RenderContext& ctx, const Landscape& at, bool make);
    // While a zoom changes the drawn width, the columns last drawn whole stand in, scaled;
    // false when they no longer cover the screen.
    bool drawScaledColumns(RenderContext& ctx, const Landscape& at);
    void drawStandInColumn(RenderContext& ctx, const Landscape& at, int column,
                           const Picture*& standIn);
    bool describeLandscape(RenderContext& ctx, const ScreenQuad& q, DrawKey& key);

    // The picture's corners on the screen; false when there is no such picture.
    bool screenQuad(RenderContext& ctx, ScreenQuad& q, const Picture*& info);
    bool drawSized(RenderContext& ctx, const ScreenQuad& q);
    // How a copy of the picture is mirrored to land on `q` (SDL_RendererFlip bits).
    int flipOf(const ScreenQuad& q) const;
    // True when the sprite cannot reach the screen: judged from world bounds kept while nothing
    // moves it, so a long level's sprites far off the screen cost next to nothing.
    bool surelyOffScreen(const RenderContext& ctx);
    void keepBounds(const Picture& info);

    // Bounds in the world, good for any own scale up to `boundScale_` (a spinning coin's picture
    // shrinks and grows back every second without its bounds being worked out again).
    TransformStamp parentPlaced_;
    Vec3 placedAt_;
    Quat placedTurn_;
    Vec2 boundScale_{0, 0};
    std::string boundPicture_;
    Vec2 boundSize_{-1, -1}, boundPivot_{-2, -2};
    Vec2 boundMin_, boundMax_;
    bool bounded_ = false;
    // Rows of each column on the screen left to draw, from coverScreen, for the next draw only.
    std::vector<int> columnRows_;
    int columnRowsFirst_ = 0;
    bool columnRowsSet_ = false;
    int shownWidth_ = 0;  // the width whose columns were last drawn, all of them
    int wantedWidth_ = 0, wantedFrames_ = 0;
};

}  // namespace engine
