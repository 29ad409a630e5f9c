/*
 * Lists the scene fields shared by drawable elements and combines colour with tint.
 */
#include "ui/Graphic.hpp"

#include "render/ColorUtil.hpp"

namespace engine {

void Graphic::fields(FieldVisitor& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
}

Color Graphic::drawColor() const {
    return color * tint;
}

}  // namespace engine
