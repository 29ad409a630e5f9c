/*
 * Turns the stored points into one or two one-sided Box2D chains. The points go to world space,
 * where their direction is settled, then to body space, where the chains are built and handed to
 * the sink. Setters store a value and ask for new fixtures, so the direction is worked out again
 * each time.
 */
#include "physics/EdgeCollider.hpp"

#include <algorithm>
#include <cmath>

#include "core/FieldLimits.hpp"
#include "physics/ShapeGeometry.hpp"

namespace engine {

void EdgeCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v("points", points_);
    v("loop", loop_);
    v("solidSide", solidSide_);
    v("twoSided", twoSided_);
    v("edgeRadius", edgeRadius_);
    requireWithin("EdgeCollider.points", points_, MaxChainReach);
    requireWithin("EdgeCollider.edgeRadius", edgeRadius_, 0, MaxReach);
}

void EdgeCollider::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void EdgeCollider::setSolidSide(const std::string& side) {
    solidSide_ = side;
    shapeChanged();
}

void EdgeCollider::setLoop(bool loop) {
    loop_ = loop;
    shapeChanged();
}

void EdgeCollider::makeShapes(ShapeSink& sink) {
    std::vector<Vec2> world;
    world.reserve(points_.size());
    // Direction is judged in world space because the object's rotation or a mirroring scale can
    // turn the given order round.
    for (Vec2 p : points_) world.push_back(sink.toWorld(offset() + p));
    world = geometry::weld(world, loop_);

    const bool asGiven = solidSide_ == "asGiven";
    if (!asGiven && solidSide_ != "below" && solidSide_ != "above")
        complain("unknown solidSide '" + solidSide_ + "' (below, above, asGiven); using below");
    if (loop_ && !asGiven) {
        if (geometry::signedArea2(world) < 0) std::reverse(world.begin(), world.end());
    } else if (!loop_ && !asGiven && world.size() >= 2) {
        // A line from (0,0) to (10,0) runs right; "below" wants it running left, so it is
        // reversed. Only the two end points count, and equal x counts as running left. An unknown
        // side ends up here as "below".
        bool runsRight = world.back().x > world.front().x;
        bool wantRight = solidSide_ == "above";
        if (runsRight != wantRight) std::reverse(world.begin(), world.end());
    }

    std::vector<Vec2> body;
    body.reserve(world.size());
    for (Vec2 p : world) body.push_back(sink.toBody(p));
    // Rounding on the way to body space can bring points closer together, so they are welded again
    // before being counted.
    body = geometry::weld(body, loop_);
    if (body.size() < (loop_ ? 3u : 2u)) {
        if (points_.empty()) return;  // points not given yet
        return complain("edge chain needs at least " + std::string(loop_ ? "3" : "2") +
                        " points a hundredth of a unit apart; no collider made");
    }

    float radius = std::max(b2_polygonRadius, edgeRadius_ * sink.radiusScale());
    addChain(sink, body, radius);
    if (twoSided_) {
        std::reverse(body.begin(), body.end());
        addChain(sink, body, radius);
    }
}

void EdgeCollider::addChain(ShapeSink& sink, const std::vector<Vec2>& pts, float radius) {
    std::vector<b2Vec2> v;
    v.reserve(pts.size());
    for (Vec2 p : pts) v.emplace_back(p.x, p.y);
    b2ChainShape chain;
    const int32 n = static_cast<int32>(v.size());
    if (loop_) {
        chain.CreateLoop(v.data(), n);
    } else {
        // Ghost points continue the end edges straight on, so the ends behave like open ends.
        b2Vec2 prev = v[0] + (v[0] - v[1]);
        // Last points (2,1) and (4,2) give the ghost point (6,3). This needs two points, which
        // makeShapes has ensured.
        b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
        chain.CreateChain(v.data(), n, prev, next);
    }
    chain.m_radius = radius;
    sink.add(chain);
}

}  // namespace engine
