/*
 * Reads the canvas settings and works out how many screen pixels one reference unit takes.
 */
#include "ui/Canvas.hpp"

#include <cmath>

#include "render/DrawnSizes.hpp"

namespace engine {

void Canvas::fields(FieldVisitor& v) {
    v("referenceResolution", referenceResolution);
    // The screen's size over this is the UI's scale.
    requireWithin("Canvas.referenceResolution", referenceResolution.x, 1, LargestCanvasSize);
    requireWithin("Canvas.referenceResolution", referenceResolution.y, 1, LargestCanvasSize);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortOrder", sortOrder);
}

float Canvas::scaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = clamp01(match);
    // Blending logarithms gives a geometric mean: width ratio 1.25, height ratio 1 and match 0.5
    // give about 1.118, not 1.125.
    float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
    return std::exp2(lerp(logW, logH, m));
}

}  // namespace engine
