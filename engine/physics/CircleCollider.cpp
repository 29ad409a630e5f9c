/*
 * Makes one Box2D circle from a radius and an offset, scaled with its object; setRadius has an
 * attached circle rebuilt.
 */
#include "physics/CircleCollider.hpp"

#include <cmath>

#include "core/FieldLimits.hpp"

namespace engine {

void CircleCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("radius", radius_);
    requireWithin("CircleCollider.radius", radius_, 0, MaxReach);
}

void CircleCollider::setRadius(float radius) {
    if (!std::isfinite(radius) || radius <= 0) return complain("ignored bad radius");
    radius_ = radius;
    shapeChanged();
}

void CircleCollider::makeShapes(ShapeSink& sink) {
    float r = radius_ * sink.radiusScale();
    Vec2 centre = sink.map(offset());
    // Scale can shrink a valid radius too far: 0.5 at a scale of 0.001 gives 0.0005, and no
    // fixture is made.
    if (!std::isfinite(r) || r < 0.001f || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return complain("circle too small or broken; no collider made");
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    shape.m_radius = r;
    sink.add(shape);
}

}  // namespace engine
