/*
 * Describes the canvas's scene fields and computes how many screen pixels one reference unit
 * takes.
 */
#include "ui/Canvas.hpp"

#include <cmath>

namespace engine {

void Canvas::fields(FieldVisitor& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortOrder", sortOrder);
}

float Canvas::scaleFactor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float m = clamp01(match);
    float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
    // Width ratio 2, height ratio 1 and match 0.5 give 2^0.5, about 1.41.
    return std::exp2(lerp(logW, logH, m));
}

}  // namespace engine
