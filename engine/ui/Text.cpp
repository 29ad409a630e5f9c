#include "ui/Text.hpp"

#include <algorithm>
#include <cmath>

#include "core/ContentError.hpp"
#include "core/Excerpt.hpp"
#include "core/SceneObject.hpp"
#include "render/ColorUtil.hpp"
#include "render/DrawnSizes.hpp"
#include "render/QuadDraw.hpp"
#include "render/RenderContext.hpp"
#include "ui/Language.hpp"
#include "ui/TextCache.hpp"
#include "ui/TextFitLog.hpp"

namespace engine {

namespace {
// A label shrunk to fit stays readable at least this big.
constexpr int MinFitPixels = 8;
const char* AlignNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                            "MiddleLeft", "MiddleCenter", "MiddleRight",
                            "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

void Text::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v("text", text);
    v("font", font);
    v("fontSize", fontSize);
    requireWithin("Text.fontSize", fontSize, 0, LargestFontSize);
    std::string align = AlignNames[int(alignment)];
    v("alignment", align);
    auto it = std::find(std::begin(AlignNames), std::end(AlignNames), align);
    if (it == std::end(AlignNames))
        throw ContentError("Text.alignment: unknown alignment '" + excerpt(align) +
                           "' (UpperLeft .. LowerRight, e.g. MiddleCenter)");
    alignment = Align(it - std::begin(AlignNames));
    v("outlineColor", outlineColor);
    v("outlineWidth", outlineWidth);
    requireWithin("Text.outlineWidth", outlineWidth, 0, LargestFontSize);
    v("wrap", wrap);
    v("bestFit", bestFit);
}

int Text::fittedPixelSize(RenderContext& ctx, int pixelSize, float widthPx) const {
    if (!bestFit || wrap || widthPx <= 0) return pixelSize;
    int widest = ctx.texts->widestLine(this, font, pixelSize, style_.text);
    if (widest <= widthPx) return pixelSize;
    return std::max(1, int(std::floor(pixelSize * widthPx / float(widest))));
}

// A wrapped label's height falls about with the square of its size; a few tries land within its
// rectangle, and the size found is kept until the text, its style or the rectangle change.
SDL_Texture* Text::fitHeight(RenderContext& ctx, int heightPx, int& w, int& h) {
    TextStyle& style = style_;
    const int asked = style.pixelSize;
    if (fitSize_ > 0 && heightPx == fitHeightPx_ && style == fitFor_) {
        style.pixelSize = fitSize_;
        SDL_Texture* tex = ctx.texts->get(this, style, w, h);
        style.pixelSize = asked;
        return tex;
    }
    fitFor_ = style;
    fitHeightPx_ = heightPx;
    SDL_Texture* tex = ctx.texts->get(this, style, w, h);
    for (int tries = 0; tex && h > heightPx && style.pixelSize > MinFitPixels && tries < 6;
         ++tries) {
        const float shrink = std::sqrt(float(heightPx) / float(h)) * 0.97f;
        style.pixelSize =
            std::max(MinFitPixels, std::min(style.pixelSize - 1, int(style.pixelSize * shrink)));
        tex = ctx.texts->get(this, style, w, h);
    }
    fitSize_ = style.pixelSize;
    style.pixelSize = asked;
    return tex;
}

// A label drawn past its rectangle (a single line across, a wrapped one down: a line's own height
// may be taller than a slim rectangle by design), or shrunk too small to read.
void Text::noteMisfit(int w, int h, float widthPx, float heightPx, int askedPx) const {
    constexpr float Slack = 2;  // pixels of rounding
    std::string why;
    if (widthPx > 0 && w > widthPx + Slack) why = "wider than its box";
    if (wrap && heightPx > 0 && h > heightPx + Slack) why = "taller than its box";
    const int drawnPx = wrap && bestFit ? (fitSize_ > 0 ? fitSize_ : askedPx) : style_.pixelSize;
    if (why.empty() && askedPx > 0 && drawnPx < askedPx * TextFitLog::SmallestShrink)
        why = "shrunk to " + std::to_string(100 * drawnPx / askedPx) + "% of its size";
    if (!why.empty()) TextFitLog::add({object().path(), style_.text, why});
}

void Text::draw(RenderContext& ctx, const UINode& node) {
    if (text.empty() || !ctx.texts) return;
    float scale = node.toScreen.scaleY();
    int column = int(alignment) % 3, row = int(alignment) / 3;
    int outlinePx = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * scale))) : 0;
    float widthPx = node.rectSize.x * node.toScreen.scaleX();
    // Kept from the last frame: assigning the same strings again reuses their storage.
    TextStyle& style = style_;
    style.text = Language::tr(text);
    style.font = font;
    style.pixelSize =
        fittedPixelSize(ctx, int(std::lround(fontSize * scale)), widthPx - 2 * outlinePx);
    Color c = drawColor();
    style.color = toSdl(c);
    style.color.a = 255;  // alpha is applied when drawing, so a fade does not re-render
    style.outline = outlineColor.a > 0 ? outlinePx : 0;
    style.outlineColor = toSdl(outlineColor);
    style.wrapWidth = wrap ? std::max(1, int(widthPx) - 2 * outlinePx) : 0;
    style.align = column;
    int w = 0, h = 0;
    const int heightPx = int(node.rectSize.y * scale);
    SDL_Texture* tex = wrap && bestFit && heightPx > 0 ? fitHeight(ctx, heightPx, w, h)
                                                       : ctx.texts->get(this, style, w, h);
    if (!tex) return;
    noteMisfit(w, h, widthPx, heightPx, int(std::lround(fontSize * scale)));
    // Place the pixel box inside the rectangle in the element's own units, then map to the screen.
    float lw = w / node.toScreen.scaleX(), lh = h / scale;
    float x = node.rectMin.x + (node.rectSize.x - lw) * 0.5f * float(column);
    float y = node.rectMin.y + (node.rectSize.y - lh) * 0.5f * float(2 - row);
    ScreenQuad q;
    Vec2 local[4] = {{x, y}, {x + lw, y}, {x + lw, y + lh}, {x, y + lh}};
    for (int i = 0; i < 4; ++i) q.corner[i] = node.toScreen.apply(local[i]);
    bool straight = node.toScreen.upright();
    if (straight) {
        // Whole pixels keep glyph edges as sharp as the font drew them.
        float dx = std::round(q.corner[3].x) - q.corner[3].x,
              dy = std::round(q.corner[3].y) - q.corner[3].y;
        for (auto& p : q.corner) p = p + Vec2(dx, dy);
    }
    // Copied 1:1, the nearest pixel is exact and cheaper to sample where the GPU is emulated on
    // the CPU; a label is drawn once a frame, so its sampling can follow each draw.
    bool oneToOne = straight && std::abs(q.corner[1].x - q.corner[0].x - float(w)) < 0.01f &&
                    std::abs(q.corner[0].y - q.corner[3].y - float(h)) < 0.01f;
    SDL_SetTextureScaleMode(tex, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    Color alphaOnly{1, 1, 1, c.a};
    drawQuad(ctx.renderer, ctx.batch, tex, q, alphaOnly);
}

}  // namespace engine
