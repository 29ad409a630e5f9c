/*
 * Holds an outline and turns it into Box2D polygons, using a square of side 1 when no points are
 * given.
 */
#include "physics/PolygonCollider.hpp"

#include "core/FieldLimits.hpp"

namespace engine {

void PolygonCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("points", points_);
    requireWithin("PolygonCollider.points", points_, MaxReach);
}

void PolygonCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider::makeShapes(ShapeSink& sink) {
    std::vector<Vec2> outline = points_;
    if (outline.empty()) outline = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<Vec2> body;
    body.reserve(outline.size());
    // The offset is added before mapping, so the sink transforms it along with the point.
    for (Vec2 p : outline) body.push_back(sink.map(offset() + p));
    if (sink.addPolygon(body, b2_polygonRadius) == 0)
        complain("polygon without area or broken; no collider made");
}

}  // namespace engine
