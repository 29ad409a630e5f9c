/*
 * Turns a size, an offset and an edge radius into a rectangle for the collider's body; loading
 * checks the limits, and setSize has the shapes rebuilt.
 */
#include "physics/BoxCollider.hpp"

#include <algorithm>
#include <cmath>

#include "core/FieldLimits.hpp"
#include "physics/ShapeGeometry.hpp"

namespace engine {

void BoxCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("size", size_);
    v("edgeRadius", edgeRadius_);
    requireWithin("BoxCollider.size", size_, MaxReach);
    requireWithin("BoxCollider.edgeRadius", edgeRadius_, 0, MaxReach);
}

void BoxCollider::setSize(Vec2 size) {
    if (!geometry::isFinite(size)) return complain("ignored non-finite size");
    size_ = size;
    shapeChanged();
}

void BoxCollider::makeShapes(ShapeSink& sink) {
    // Absolute halves keep the corners in the same order for a negative size: [-2, 1] gives h =
    // (1, 0.5).
    Vec2 h{std::fabs(size_.x) / 2, std::fabs(size_.y) / 2};
    Vec2 o = offset();
    std::vector<Vec2> corners{sink.map(o + Vec2{-h.x, -h.y}), sink.map(o + Vec2{h.x, -h.y}),
                              sink.map(o + Vec2{h.x, h.y}), sink.map(o + Vec2{-h.x, h.y})};
    float radius = b2_polygonRadius + std::max(0.0f, edgeRadius_) * sink.radiusScale();
    // Zero means that the corners yielded no convex piece.
    if (sink.addPolygon(corners, radius) == 0)
        complain("box too small or broken; no collider made");
}

}  // namespace engine
