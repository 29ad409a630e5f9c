#pragma once
// A text label, rendered at the exact pixel size it is shown at so it stays crisp at every screen
// size. Scene fields: "text", "font" (a name from settings/fonts.json, = "regular"), "fontSize"
// (reference pixels, = 40), "color", "alignment" (UpperLeft, UpperCenter, UpperRight, MiddleLeft,
// MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight; = MiddleCenter),
// "outlineColor", "outlineWidth" (reference pixels, = 0), "wrap" (break lines at the rectangle's
// width), "bestFit" (shrink to fit the rectangle's width, or a wrapped label to fit its height,
// = true), "raycastTarget" (= false, so a
// label never swallows a press meant for the control under it).
#include <string>

#include "core/Registry.hpp"
#include "ui/Graphic.hpp"
#include "ui/TextCache.hpp"

namespace engine {

class Text : public Graphic {
    TT_COMPONENT(Text)
  public:
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    Text() { raycastTarget = false; }
    void fields(FieldVisitor& v) override;
    void draw(RenderContext& ctx, const UINode& node) override;

    std::string text;
    std::string font = "regular";
    float fontSize = 40;
    Align alignment = Align::MiddleCenter;
    Color outlineColor{0, 0, 0, 0.85f};
    float outlineWidth = 0;
    bool wrap = false;
    bool bestFit = true;

  private:
    int fittedPixelSize(RenderContext& ctx, int pixelSize, float widthPx) const;
    void noteMisfit(int w, int h, float widthPx, float heightPx, int askedPx) const;
    // The wrapped label at a size whose lines fit `heightPx`; its texture and size in `w`, `h`.
    SDL_Texture* fitHeight(RenderContext& ctx, int heightPx, int& w, int& h);

    TextStyle style_;
    // The last height fit: what it was for, and the size it found.
    TextStyle fitFor_;
    int fitHeightPx_ = 0;
    int fitSize_ = 0;
};

}  // namespace engine
