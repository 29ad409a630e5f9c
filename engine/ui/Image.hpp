#pragma once
// A picture (or a plain colour when "picture" is empty) filling its rectangle.
// Scene fields: "picture", "color", "raycastTarget" (= true), "preserveAspect" (fit inside the
// rectangle), "sliced" (= true: a picture with borders keeps its corners unstretched),
// "fillMethod" (none, horizontal, vertical, radial360; = none), "fillOrigin" (horizontal: 0 left,
// 1 right; vertical: 0 bottom, 1 top; radial360: 0 bottom, 1 right, 2 top, 3 left),
// "fillClockwise" (= true), "fillAmount" (0..1, = 1).
#include <functional>
#include <string>

#include "core/Registry.hpp"
#include "ui/Graphic.hpp"

namespace engine {

struct Picture;
class GeometryBatch;

class Image : public Graphic {
    TT_COMPONENT(Image)
  public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    void fields(FieldVisitor& v) override;
    void draw(RenderContext& ctx, const UINode& node) override;

    // The filled part as a polygon in unit coordinates of the rectangle (0..1, y up), in order
    // around its edge: what is drawn, and what tests check.
    std::vector<Vec2> fillPolygon() const { return fillPolygon(fillAmount); }
    // The same for another fill amount.
    std::vector<Vec2> fillPolygon(float amount) const;

    std::string picture;
    bool preserveAspect = false;
    bool sliced = true;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;

  private:
    // `origin`: the screen point drawn at the target's top-left.
    void drawSliced(RenderContext& ctx, const UINode& node, const Picture& pic, Color c,
                    Vec2 origin);
    bool drawCachedSliced(RenderContext& ctx, const UINode& node, const Picture& pic, Color c,
                          const SDL_Rect& dst);
    void drawFilled(RenderContext& ctx, const UINode& node, SDL_Texture* tex, Color c, Vec2 min,
                    Vec2 size);
    bool drawSized(RenderContext& ctx, const SDL_Rect& dst, Color c);
    bool drawTurned(RenderContext& ctx, const UINode& node, Vec2 min, Vec2 size, Color c);
    bool drawCachedFill(RenderContext& ctx, const SDL_Rect& dst, SDL_Texture* tex, Color c);
    // The fill as vertices: `toPixels` maps unit coordinates of the rectangle to pixels.
    void addFan(GeometryBatch& b, const std::vector<Vec2>& poly, SDL_Color color,
                const std::function<Vec2(Vec2)>& toPixels) const;
};

}  // namespace engine
